#pragma once
// The land plot card's commands beyond its own steps: the operations menu, the modal detail windows
// with their way back, and the cadastral number helpers.
#include <QString>

class QMenu;

namespace ormel::ui {
class TOrmelCustomForm;
}

namespace ormel::client::objects {

class TLandCardFrm;

// The card's sub-form of the alias shown modally; anything but OK in an edit mode puts the sub-form's
// rows back where they were (all changes cancelled when they were not read before). True for OK.
bool ShowLandDetailModal(TLandCardFrm& ACard, const QString& AAlias);
// The tax office's data of the plot on the card's record; not OK in an edit mode drops what the dialog changed.
bool ShowLandIFNS(TLandCardFrm& ACard);
// "Копировать": the parts joined without the leading zeros of the plot's number part and without spaces.
QString CopyKNumText(const QString& AArea, const QString& AKvartal, const QString& AKNum);
// The full cadastral number of the plot as the card shows it.
QString LandFullKNumText(TLandCardFrm& ACard);
// The operations menu, filled anew each time it drops down.
void FillLandOperationsMenu(TLandCardFrm& ACard, QMenu& AMenu);
// The short change log of the plot over a working copy of the data module's log.
void ShowLandChangeLog(TLandCardFrm& ACard);
// The share's object and periods are shown only on the cards of share registers.
void ArrangeShareDock(TLandCardFrm& ACard);
// The context commands of the cadastral number editors ("Копировать", "Вставить").
void InstallKNumCommands(TLandCardFrm& ACard);
// The menus of "История" and of the public cadastral map button.
void InstallLandHistoryMenu(TLandCardFrm& ACard);

} // namespace ormel::client::objects
