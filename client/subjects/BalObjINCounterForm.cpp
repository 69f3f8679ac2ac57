/*
 * Two-editor dialog over the identification number counters in the record the caller hands in: the
 * constructor builds the controls from the static declaration, then Init attaches the dataset and
 * decides from the mode whether anything may be changed.
 */
#include "client/subjects/BalObjINCounterForm.h"

#include "client/services/openers/GridHelpers.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"

#include <QPushButton>

namespace ormel::client::subjects {

namespace {

using Self = TBalObjINCounterFrm;
using namespace forms;

} // namespace

const TDialogDecl& TBalObjINCounterFrm::Declaration()
{
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Счетчик идентификационных номеров объектов на балансе");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("  Отменить");
        c.MinWidth = 460;
        c.Body = {
            Field(ORMEL_MEMBER(BalObjINCounterDBEdit), "BalObjINCounter",
                QStringLiteral("Значение счетчика порядковых номеров ИНОН")),
            Field(ORMEL_MEMBER(BalDIObjINCounterDBEdit), "BalDIObjINCounter",
                QStringLiteral("Значение счетчика порядковых номеров ИНОД")),
            Label(QStringLiteral("!!! Очередное значение порядкового номера будет на единицу больше\r\n"
                                 "указанного значения счетчика")),
        };
        return c;
    }();
    return d;
}

TBalObjINCounterFrm::TBalObjINCounterFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("BalObjINCounterFrm"));
    // BuildForm has to run before Init: the editor pointers start as null, and Init uses them, DS
    // and OkBtn without a check.
    BuildForm();
}

void TBalObjINCounterFrm::Init(db::TDataSet* CDS, int Mode)
{
    DS->SetDataSet(CDS);
    // Modes 1 and 7 are for viewing: both editors become read-only and OK is disabled, leaving the
    // other ways out of the dialog. Any other value, 2 for example, opens the counters for typing.
    const bool editable = Mode != 1 && Mode != 7;
    for (ui::TOrmelDataEditor* e : {BalObjINCounterDBEdit, BalDIObjINCounterDBEdit})
        e->SetReadOnly(!editable);
    OkBtn->setEnabled(editable);
    // the read-only colour tells a counter is not typed in passing
    QPalette p = palette();
    p.setColor(QPalette::Window, services::GetEditColor(true));
    setPalette(p);
    setAutoFillBackground(true);
}

} // namespace ormel::client::subjects
