#pragma once
// What the three settings windows share: a white tool window with a grey header (a bold title and a
// line of explanation), the fields in the middle and the buttons at the bottom.
#include "server/module/ServerMain.h"
#include "shared/OrmelConnection.h"

#include <QDialog>

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace ormel::server {

class TSettingsFrmBase : public QDialog {
public:
    TSettingsFrmBase(
        TServerMain& AMain, const QString& ACaption, const QString& ATitle, const QString& AExplanation, QWidget* AParent);

    QPushButton* ApplyBtn; // "Применить"
    QPushButton* CancelBtn; // "Отмена"
    QPushButton* CheckBtn; // "Проверить", when the window has one

protected:
    QVBoxLayout* Body();
    void AddCheckButton();
    // Writes the window's keys; the warnings when that fails or clients are connected. True when the
    // program-wide record may take the new values now.
    bool WriteAndDecide(const TServerSettings& ASettings, TSettingsParts AParts, bool ARespectConnections);
    // Tries the parameter lines; the warnings the windows show. Closes the connection afterwards when AClose.
    bool TestConnection(const QString& AParamsText, bool AClose);
    virtual void Apply() = 0;

    TServerMain& FMain;
    shared::TOrmelConnection FTestConnection; // the window's own, for the test actions

private:
    QVBoxLayout* FBody;
    QHBoxLayout* FButtons;
};

// The message texts of the settings windows; the "e" of "нe" is a Latin letter.
QString NotConnectedText();
QString NotConnectedText(const QString& AMessage);

} // namespace ormel::server
