#pragma once
// An input pattern of a data editor: a regular expression the text typed must keep to as a whole (an
// indicator's "EditFormatRegExp"). It stands in for the editor's own check of its value kind while it is set;
// an empty pattern gives that check back. Editors of a line only; others ignore it.
#include <QString>

namespace ormel::ui {

class TOrmelDataEditor;

void SetInputPattern(TOrmelDataEditor& AEditor, const QString& APattern);
QString InputPattern(const TOrmelDataEditor& AEditor);
// The text shown keeps to the pattern: the characters of it that together still match (typing a prefix of a
// value is allowed).
bool InputPatternAccepts(const TOrmelDataEditor& AEditor, const QString& AText);
// The field's present value shown again under the pattern now set; text the user is typing stays as it is.
// False when that value does not keep to the pattern (it is shown, not changed).
bool ReapplyInputPattern(TOrmelDataEditor& AEditor);

} // namespace ormel::ui
