#pragma once

// What the common controls share on their Qt side. Public headers never include it.

#include <QIcon>
#include <QString>
#include <string>

namespace vcl {

class TImageList;

QString Q(const std::string& s);
// The image of the list at that index as an icon; no icon for a missing list or index.
QIcon IconOf(TImageList* images, int index);
// The class library's error for an index outside a list.
[[noreturn]] void IndexError(int index);

}  // namespace vcl
