// The course of the angles: the commands sent to an XFoil, its answers read angle by angle, and
// what the sequence and the retries ask next.

#include "XfoilRun.h"
#include "XfoilExchange.h"

#include <QDateTime>
#include <QProcess>

#include <algorithm>

using namespace XfoilExchange;

void XfoilRun::send(Child& child, Pending p)
{
    QByteArray command;
    switch (p.step) {
    case Step::Sweep: {
        const QList<double>& angles = m_directions[m_direction];
        const double last = angles.last();
        const double step = last < p.alpha ? -m_conditions.alphaStep : m_conditions.alphaStep;
        command = p.alpha == last ? "ALFA " + number(p.alpha).toLatin1() + '\n'
                                  : QStringLiteral("ASEQ %1 %2 %3\n").arg(number(p.alpha), number(last), number(step)).toLatin1();
        break;
    }
    case Step::Init:
        command = "INIT\n";
        break;
    case Step::Warm:
    case Step::Walk:
    case Step::Retry:
        command = "ALFA " + number(p.alpha).toLatin1() + '\n';
        break;
    case Step::Quit:
        // A blank line leaves OPER; QUIT is only known at the top level.
        command = "\nQUIT\n";
        break;
    case Step::Setup:
        return;
    }
    child.output.clear();
    child.scanned = 0;
    child.pending = p;
    child.cpuStart = cpuMs(child);
    child.wallStart = QDateTime::currentMSecsSinceEpoch();
    child.process->write(command);
}

void XfoilRun::readOutput(Child& child)
{
    if (!child.process)
        return;
    const QByteArray chunk = child.process->readAllStandardOutput();
    child.output += chunk;
    if (!child.pending)
        return;
    const Step step = child.pending->step;
    if (step == Step::Setup) {
        child.setupLog += chunk;
        const qsizetype enabled = child.output.indexOf("Polar accumulation enabled");
        if (enabled < 0 || !hasPrompt(child.output, enabled))
            return;
        if (child.setupLog.contains("Buffer airfoil not available"))
            return fail(XfoilFailure::Unreadable, QStringLiteral("XFoil n'a pas pu lire ses coordonnées."));
        return stepDone(child, true);
    }
    if (step == Step::Sweep)
        return readSweep(child);
    // A prompt is a dozen characters: it may have begun in the chunk before.
    if (step == Step::Quit ||
        !hasPrompt(child.output, std::max<qsizetype>(0, child.output.size() - chunk.size() - 16)))
        return;
    stepDone(child, !child.output.contains(FailedText));
}

// Each angle of an ASEQ ends with its point added to the polar or with VISCAL's failure; the
// prompt comes after the last one, or after XFoil halts the sequence on four failures in a row.
void XfoilRun::readSweep(Child& child)
{
    QList<Outcome>& outcomes = m_outcomes[m_direction];
    for (;;) {
        const qsizetype added = child.output.indexOf(AddedText, child.scanned);
        const qsizetype failed = child.output.indexOf(FailedText, child.scanned);
        if (added < 0 && failed < 0)
            break;
        const bool converged = added >= 0 && (failed < 0 || added < failed);
        const qsizetype at = converged ? added : failed;
        child.scanned = at + (converged ? qsizetype(sizeof AddedText) : qsizetype(sizeof FailedText)) - 1;
        if (m_next < outcomes.size())
            outcomes[m_next++] = converged ? Converged : Failed;
        // The next angle's time starts now.
        child.cpuStart = cpuMs(child);
        child.wallStart = QDateTime::currentMSecsSinceEpoch();
    }
    if (!hasPrompt(child.output, std::max<qsizetype>(0, child.scanned - 16)))
        return;
    // Past a halt the sequence asks no more of this direction.
    m_next = outcomes.size();
    stepDone(child, true);
}

std::optional<double> XfoilRun::neighbour(qsizetype direction, qsizetype index) const
{
    if (index > 0)
        return m_outcomes[direction][index - 1] == Converged ? std::optional(m_directions[direction][index - 1])
                                                              : std::nullopt;
    // The first angle going down has the first going up beside it.
    if (direction > 0 && m_outcomes[0].first() == Converged)
        return m_directions[0].first();
    return std::nullopt;
}

void XfoilRun::stepDone(Child& child, bool converged)
{
    const Pending done = *child.pending;
    child.pending.reset();
    child.output.clear();
    child.scanned = 0;

    switch (done.step) {
    case Step::Setup:
        // A new XFoil of the sequence, after one was lost, starts from the last converged angle.
        if (!child.retries && m_started > 1)
            for (qsizetype i = m_next - 1; i >= -1; --i)
                if (const std::optional<double> n = neighbour(m_direction, i + 1)) {
                    child.plan.prepend({Step::Warm, *n});
                    break;
                }
        break;
    case Step::Sweep:
    case Step::Init:
    case Step::Walk:
        // The walk to a failed angle failed: the angle is not asked again.
        if (!converged)
            child.plan.clear();
        break;
    case Step::Warm:
        // A new XFoil that has never converged an angle starts far worse after INIT than one that
        // has (cold at -5.5°, RG15 loops where after 0° and INIT it converges at once).
        child.warmed = true;
        break;
    case Step::Retry:
        if (converged && m_tried)
            m_outcomes[m_tried->first][m_tried->second] = Converged;
        break;
    case Step::Quit:
        return;
    }
    advance();
}

void XfoilRun::advance()
{
    if (!m_running)
        return;
    if (!m_sequenceDone) {
        if (!m_sequence.process || m_sequence.pending)
            return;
        if (!m_sequence.plan.isEmpty())
            return send(m_sequence, m_sequence.plan.takeFirst());
        if (m_next < m_directions[m_direction].size())
            return send(m_sequence, {Step::Sweep, m_directions[m_direction][m_next]});
        // Down from a fresh boundary layer, as XFoil is run by hand.
        if (m_direction + 1 < m_directions.size()) {
            ++m_direction;
            m_next = 0;
            return send(m_sequence, {Step::Init});
        }
        m_sequenceDone = true;
        return send(m_sequence, {Step::Quit});
    }
    if (m_sequence.process)
        return; // its QUIT is under way
    if (m_retry.plan.isEmpty())
        return nextRetry();
    if (m_retry.pending)
        return;
    if (!m_retry.process) {
        if (m_started >= ChildLimit)
            return readPolars();
        return startChild(m_retry);
    }
    send(m_retry, m_retry.plan.takeFirst());
}

// The angles the sequence failed on, each tried again in turn by the retrying XFoil: from a fresh
// boundary layer walked by half steps from its converged neighbour (the sequence's, or one a
// retry brought back), or cold at the first angle of a direction. Past a stall, where the
// neighbour failed too, an angle is not tried again.
void XfoilRun::nextRetry()
{
    while (!m_retrying.isEmpty()) {
        const auto [direction, index] = m_retrying.takeFirst();
        const double alpha = m_directions[direction][index];
        QList<Pending> plan;
        if (const std::optional<double> n = neighbour(direction, index))
            plan = {{Step::Init}, {Step::Walk, *n}, {Step::Walk, (*n + alpha) / 2}, {Step::Retry, alpha}};
        else if (index == 0)
            plan = {{Step::Init}, {Step::Retry, alpha}};
        else
            continue;
        if (!(m_retry.process && m_retry.warmed) && m_outcomes[0].first() == Converged)
            plan.prepend({Step::Warm, m_directions[0].first()});
        m_tried = {direction, index};
        m_retry.plan = plan;
        return advance();
    }
    readPolars();
}
