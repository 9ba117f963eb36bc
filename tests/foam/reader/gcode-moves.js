// Prints the words of every line of a G-code file as JSON, as the npm package gcode-parser reads
// them: [{"line": 12, "words": [["G", 1], ["X", 1.5], ...]}, ...], lines without words left out.
'use strict';
const { parseFile } = require('gcode-parser');

parseFile(process.argv[2], (err, lines) => {
    if (err) {
        process.stderr.write(String(err) + '\n');
        process.exit(1);
    }
    const out = [];
    lines.forEach((line, index) => {
        if (line.words && line.words.length > 0)
            out.push({ line: index + 1, words: line.words });
    });
    process.stdout.write(JSON.stringify(out));
});
