#pragma once

#include <QIcon>

// The pictures of the picture buttons, drawn rather than shipped.
namespace Pictures {

QIcon print();
QIcon quit();
QIcon search();
QIcon edit();

} // namespace Pictures
