#pragma once
// The small services of the layer: the card report variables, register ID lists and their tests,
// rounding, cuts between markers, the legacy SHA-512 form of a password text, the first use of a
// window, the keyboard layout indicator, and the standard notices.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "db/DataSet.h"

#include <QImage>
#include <QString>
#include <vector>

class QLabel;
class QWidget;

namespace ormel::client::services {

// ---- report variables ----
struct TReportVariable {
    QString Name;
    Variant Value;
};
using TReportVariableList = std::vector<TReportVariable>;
void ClearReportVariables(TReportVariableList& AList);
void SetReportVariable(TReportVariableList& AList, const QString& AName, const Variant& AValue);
Variant GetReportVariable(const TReportVariableList& AList, const QString& AName); // names compared exactly
// "CR_" + prefix + "_" + field, upper case: the field of the current row, else ADefault.
void SetCardReportVariable(TReportVariableList& AList, db::TDataSet* ADataSet, const QString& APrefix, const QString& AFieldName,
    const Variant& ADefault);
TReportVariableList& CardReportVariables(); // the list of the process

// ---- embedding ----
// The form becomes the whole of the panel: the panel's caption cleared, no frame, shown.
void PlaceFormOnPanel(QWidget* AForm, QWidget* APanel);

// ---- register lists ----
bool IDInCommaList(int AID, const QString& AList);
// Raises "В списке реестров обнаружен недопустимый символ" for a piece that is no integer.
std::vector<int> ParseReestrIDList(const QString& AList);
QString JoinIntArray(const std::vector<int>& AIDs, const QString& ASeparator);
bool IsReestrEnabled(int AReestrID);
bool CheckReestr61Enabled(int AKind);

// ---- utilities ----
double RoundToDigits(int ADigits, double AX);
QString CutBetweenMarkers(const QString& AText, const QString& AStartMarker, const QString& AEndMarker, bool ARemoveMarkers);
// The legacy stored form: SHA-512 over the 7-bit text (other characters as "?"), upper-case hex.
QString GetSHA512Hex(const QString& AText);
// True the first time for the window name in the user's settings file, then False.
bool CheckFirstUse(const QString& AWindowName);
// The user holds the grand-administrator flag of the rights store (AWithFlag); no account is one by its number.
bool IsUserGrandAdmin(int AUserID, bool AWithFlag, bool AGrandAdminFlag);
void ShowNotImplementedMsg();
void ShowNoRightsMsg(bool AShow, const QString& AText);
// The text of the indicator for a keyboard locale: " En", " Ru", " Uk", else " ??".
QString KeyboardLayoutText(const QString& ALocaleName);
void ShowKeyboardLayout(QLabel* ALabel, QWidget* ACapsOnImage, QWidget* ACapsOffImage);
// Caps Lock toggled on (the X keyboard's indicator); False where there is no X display.
bool IsCapsLockOn();
// The global settings' idle time-out in minutes (SettingsCDS.AppLockTimeOut).
int ReadAppLockTimeOut();

} // namespace ormel::client::services

namespace ormel::ui {
class TOrmelDBTreeListCombo;
}

namespace ormel::client::services {

// Key-down handlers that let the Delete key empty a tree look-up editor (its bound field with it):
// any enabled one, and, for the one inside a popup editor, only one that is not read-only.
void ClearTreeComboOnDelKey(ui::TOrmelDBTreeListCombo* AEditor, int& AKey);
void ClearPopupTreeComboOnDelKey(ui::TOrmelDBTreeListCombo* AEditor, int& AKey);

} // namespace ormel::client::services
