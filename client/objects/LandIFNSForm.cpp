/*
 * Shows four fields of the land card's current record in a small dialog, where the user can change
 * two of them. The constructor builds the editors over a data source that has no dataset yet; Init
 * attaches the dataset and locks the editors by mode. The buttons only end the dialog with accept
 * or reject: nothing here posts or stores the record.
 */
#include "client/objects/LandIFNSForm.h"

#include "client/objects/CardDetailDialog.h"

#include "client/forms/FormDecl.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

namespace {

using Self = T_LandIFNSFrm;
using namespace forms;

const TNode& Layout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(ForIFNSEdit), "ForIFNS", QStringLiteral("Выгружать в ИФНС")),
            DateField(ORMEL_MEMBER(IFNSUnloadDatEdit), "IFNSUnloadDat", QStringLiteral("Дата выгрузки")).ReadOnly(),
            Field(ORMEL_MEMBER(PositionDKKEdit), "PositionDKK", QStringLiteral("Положение на ДКК")),
            Field(ORMEL_MEMBER(InSeveralMOEdit), "InSeveralMO",
                QStringLiteral("ЗУ по территории которого проходят границы нескольких МО")),
        });
    return n;
}

} // namespace

T_LandIFNSFrm::T_LandIFNSFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_LandIFNSFrm"));
    setWindowTitle(QStringLiteral("ИФНС"));
    DS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    auto* host = new QWidget(this);
    root->addWidget(host);
    Build(*this, Layout(), host, DS);
    auto* buttons = new QWidget(this);
    auto* bl = new QHBoxLayout(buttons);
    bl->addStretch(1);
    SaveExitBtn
        = AddDialogButton(bl, buttons, static_cast<QDialog*>(this), "SaveExitBtn", QStringLiteral("Выполнить"), &QDialog::accept);
    ExitBtn
        = AddDialogButton(bl, buttons, static_cast<QDialog*>(this), "ExitBtn", QStringLiteral("  Отменить"), &QDialog::reject);
    root->addWidget(buttons);
    Loaded();
}

// Only direct children are collected, because each deletes its own descendants; a recursive list
// would still hold those pointers and delete them twice.
T_LandIFNSFrm::~T_LandIFNSFrm()
{
    // the editors go before their data sources, which would otherwise still show them a value
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete DS;
}

void T_LandIFNSFrm::Init(db::TDataSet* cds, int Mode)
{
    DS->SetDataSet(cds);
    // Modes 1 and 7 only show the record: the position, the several-districts flag and the accept
    // button are locked, while mode 2, for instance, leaves them open.
    const bool view = Mode == 1 || Mode == 7;
    ForIFNSEdit->setEnabled(false); // set by the upload, not by hand
    IFNSUnloadDatEdit->SetReadOnly(true);
    PositionDKKEdit->SetReadOnly(view);
    InSeveralMOEdit->setEnabled(!view);
    SaveExitBtn->setEnabled(!view);
}

} // namespace ormel::client::objects
