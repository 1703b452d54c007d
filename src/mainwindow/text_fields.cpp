#include "mainwindow/text_fields.h"

namespace mainwindow {

void TextFieldAction(Manager&, int) { }
void TextFieldKey(Manager&, int, int, int) { }

} // namespace mainwindow
