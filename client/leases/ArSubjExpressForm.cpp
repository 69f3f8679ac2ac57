/*
 * Shows the main subject of a contract inside the contract's card and lets the user change or
 * delete that subject and its basis document. The fields are bound to the dataset CDS, while
 * changes are made by the subjects form on its own rows; ArSubj_ID in CDS matches ID there. Init
 * has to supply the datasets and the card before the commands can work. A changing command gets
 * the subjects form from the card, puts it on the main subject's row, runs that form's own handler
 * under TCardEventsOff, calls SetCDSInfo and then refreshes the controls.
 */
#include "client/leases/ArSubjExpressForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/CardEventsOff.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;
using Self = TArSubjExpressFrm;

const QString kChangeDoc = QStringLiteral("Изменить документ-основание");

} // namespace

TArSubjExpressFrm::TArSubjExpressFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setWindowFlags(Qt::Widget); // a panel of the card's page, not a window of its own
    setObjectName(QStringLiteral("ArSubjExpressFrm"));
    setWindowTitle(QStringLiteral("Субъекты договора"));
    // Created without an owner, so the destructor has to delete it; it gets its dataset only in
    // Init.
    FDS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("Субъекты договора"), this);
    root->addWidget(group);
    auto* gl = new QHBoxLayout(group);
    SubjBtn = new QToolButton(group);
    SubjBtn->setObjectName(QStringLiteral("SubjBtn"));
    SubjBtn->setText(QStringLiteral("Субъект"));
    SubjBtn->setPopupMode(QToolButton::MenuButtonPopup);
    SubjMenu = new QMenu(SubjBtn);
    ChangeSubjItem = SubjMenu->addAction(QStringLiteral("Изменить субъекта"));
    DelSubjItem = SubjMenu->addAction(QStringLiteral("Удалить субъекта"));
    SubjMenu->addSeparator();
    ChangeDocItem = SubjMenu->addAction(kChangeDoc);
    DelDocItem = SubjMenu->addAction(QStringLiteral("Удалить документ-основание"));
    SubjBtn->setMenu(SubjMenu);
    gl->addWidget(SubjBtn);
    // Being static, the layout is put together once and shared by every instance; Build applies it
    // to this one and must run before TelBtn is connected below.
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(ArIDDBEdit), "ArID").ReadOnly().WithHint(QStringLiteral("Код субъекта")),
            Field(ORMEL_MEMBER(ArNameDBEdit), "ArName").ReadOnly().WithHint(QStringLiteral("Субъект")).WithStretch(1),
            Field(ORMEL_MEMBER(INNDBEdit), "INN", QStringLiteral("ИНН")).ReadOnly().WithHint(QStringLiteral("ИНН субъекта")),
            Field(ORMEL_MEMBER(SMBusinessDBEdit), "ArIsSMBusiness", QStringLiteral("СМП"))
                .ReadOnly()
                .WithHint(QStringLiteral("Среднее и малое предпринимательство")),
            Button(ORMEL_MEMBER(TelBtn), QStringLiteral("Контакты")),
        });
    auto* body = new QWidget(group);
    new QVBoxLayout(body);
    body->layout()->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(body, 1);
    Build(*this, layout, body, FDS);
    QObject::connect(SubjBtn, &QToolButton::clicked, this, [this] { SubjBtnClick(); });
    QObject::connect(ChangeSubjItem, &QAction::triggered, this, [this] { ChangeSubjClick(); });
    QObject::connect(DelSubjItem, &QAction::triggered, this, [this] { DelSubjClick(); });
    QObject::connect(ChangeDocItem, &QAction::triggered, this, [this] { ChangeDocClick(); });
    QObject::connect(DelDocItem, &QAction::triggered, this, [this] { DelDocClick(); });
    QObject::connect(TelBtn, &QPushButton::clicked, this, [this] { TelBtnClick(); });
    // The captions and enabled states depend on rows that can change while the panel is idle, so
    // they are worked out again each time the menu opens.
    QObject::connect(SubjMenu, &QMenu::aboutToShow, this, [this] { RefreshControls(); });
}

TArSubjExpressFrm::~TArSubjExpressFrm()
{
    // the editors go before their source: its end would have them draw again inside a closing card
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete FDS;
}

// Keeps the pointers without owning them. ASubjForm may be null: Mode alone then decides whether
// editing is allowed, and Form() fetches the subjects form at the first command that needs it.
void TArSubjExpressFrm::Init(
    db::TDataSet* ACDS, db::TDataSet* ACDS_, T_ArSubjFrm* ASubjForm, TArCardFrm* ACardForm, int AMode, db::TDataSet* ADocsCDS)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    SubjForm = ASubjForm;
    CardForm = ACardForm;
    Mode = AMode;
    DocsCDS = ADocsCDS;
    FDS->SetDataSet(CDS);
    RefreshControls();
}

bool TArSubjExpressFrm::HasMain() const
{
    return IntOf(CDS, "ArID") != 0;
}

// Either mode can forbid editing: with Mode 2 here and mode 1 in the subjects form the result is
// false. Without a subjects form, Mode is tested alone.
bool TArSubjExpressFrm::Editable() const
{
    const int mode = SubjForm ? SubjForm->Mode() : Mode;
    return mode != 1 && mode != 7 && Mode != 1 && Mode != 7;
}

void TArSubjExpressFrm::RefreshControls()
{
    const bool main = HasMain();
    const bool edit = Editable();
    const bool row = IntOf(CDS, "ArSubj_ID") != 0;
    // Without a subject the button still works in an editable mode, because a click then chooses
    // one. In mode 1 it is enabled only if ArID is nonzero, to open the subject's card.
    SubjBtn->setEnabled(main || (Mode != 1 && Mode != 7));
    TelBtn->setEnabled(main);
    ChangeSubjItem->setEnabled(edit);
    DelSubjItem->setEnabled(row && edit);
    // the basis document of the main subject's row, while the subjects form has it
    db::TDataSet* rows = SubjForm ? SubjForm->CDS_ : nullptr;
    bool located = false;
    if (row && rows && rows->Active()) {
        rows->CheckBrowseMode();
        // If the subjects form already stands on the main row, its cursor stays put; otherwise
        // LocateMain moves it, so a refresh can change that form's current row.
        located = IntOf(rows, "ID") == IntOf(CDS, "ArSubj_ID") || LocateMain(*SubjForm);
    }
    // The plain caption is put back here, or the number and date of a previously shown document
    // would remain in the menu.
    if (!located) {
        ChangeDocItem->setText(kChangeDoc);
        ChangeDocItem->setEnabled(false);
        DelDocItem->setEnabled(false);
        return;
    }
    const QString number = TextOf(rows, "NDoc");
    const db::TField* date = rows->FindField(QStringLiteral("DDoc"));
    QStringList parts;
    if (!number.isEmpty())
        parts << QStringLiteral("№ ") + number;
    if (date && !date->IsNull())
        parts << QStringLiteral("от ") + date->AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
    // NDoc "12" with a null DDoc adds " (№ 12)"; with both empty the caption stays plain.
    ChangeDocItem->setText(parts.isEmpty() ? kChangeDoc : kChangeDoc + QStringLiteral(" (") + parts.join(u' ') + u')');
    ChangeDocItem->setEnabled(edit);
    DelDocItem->setEnabled(edit && IntOf(rows, "Docs_ID") != 0);
}

// Asks the card for its subjects tab at each call and renews SubjForm and CDS_ from it. Returns
// null without a card or when the subform is of another type, so callers must check.
T_ArSubjFrm* TArSubjExpressFrm::Form()
{
    if (!CardForm)
        return nullptr;
    CardForm->CreateArSubjTab(false);
    SubjForm = dynamic_cast<T_ArSubjFrm*>(CardForm->SubForm(QStringLiteral("ArSubj")));
    if (SubjForm)
        CDS_ = SubjForm->CDS_;
    return SubjForm;
}

// On success the subjects form is left on the main row, which the handlers called afterwards rely
// on. A zero ArSubj_ID means there is no main row and gives false.
bool TArSubjExpressFrm::LocateMain(T_ArSubjFrm& AForm)
{
    db::TDataSet* rows = AForm.CDS_;
    const int row = IntOf(CDS, "ArSubj_ID");
    if (!rows || !rows->Active() || row == 0)
        return false;
    rows->CheckBrowseMode();
    return rows->Locate(QStringLiteral("ID"), Variant(int32_t(row)));
}

void TArSubjExpressFrm::SubjBtnClick()
{
    if (HasMain())
        services::ShowObjectCard(IntOf(CDS, "ArID"), 0, 1);
    else
        ChangeSubjClick();
}

void TArSubjExpressFrm::ChangeSubjClick()
{
    T_ArSubjFrm* form = Form();
    if (!form || !form->CDS_ || !Editable())
        return;
    {
        // The inner braces end this guard's life before RefreshControls runs; the other changing
        // commands do the same.
        TCardEventsOff off(*CardForm);
        if (!LocateMain(*form)) {
            if (!form->AddSubjRow())
                return;
            // The ID is remembered because the cursor may have moved by the time the choice ends.
            // dropEmpty finds the row by it and deletes it only if Subj_ID is still 0.
            const Variant added = form->CDS_->FieldByName(QStringLiteral("ID")).Value();
            // nothing chosen: the row added for it goes again
            auto dropEmpty = [form, added] {
                db::TDataSet* rows = form->CDS_;
                rows->CheckBrowseMode();
                if (rows->Locate(QStringLiteral("ID"), added) && IntOf(rows, "Subj_ID") == 0)
                    form->DelBtnClick();
            };
            // If choosing throws, the empty row is removed and the panel refreshed before the
            // exception goes on to the caller.
            try {
                form->ChooseSubjClick();
            } catch (...) {
                dropEmpty();
                form->SetCDSInfo();
                RefreshControls();
                throw;
            }
            dropEmpty();
        } else
            form->ChooseSubjClick();
        form->SetCDSInfo();
    }
    RefreshControls();
}

void TArSubjExpressFrm::DelSubjClick()
{
    T_ArSubjFrm* form = Form();
    if (!form || !Editable() || !LocateMain(*form))
        return;
    {
        TCardEventsOff off(*CardForm);
        // Takes no row argument, so LocateMain in the condition above must have succeeded first.
        form->DelSubjRow();
        form->SetCDSInfo();
    }
    RefreshControls();
}

void TArSubjExpressFrm::ChangeDocClick()
{
    T_ArSubjFrm* form = Form();
    if (!form || !LocateMain(*form))
        return;
    {
        TCardEventsOff off(*CardForm);
        form->ChooseDocClick();
        form->SetCDSInfo();
    }
    RefreshControls();
}

void TArSubjExpressFrm::DelDocClick()
{
    T_ArSubjFrm* form = Form();
    if (!form || !Editable() || !LocateMain(*form))
        return;
    {
        TCardEventsOff off(*CardForm);
        form->ClearDocClick();
        form->SetCDSInfo();
    }
    RefreshControls();
}

void TArSubjExpressFrm::TelBtnClick()
{
    // Contacts can be opened in read-only modes too: the last argument is 2 when editing is
    // allowed and 1 otherwise.
    if (HasMain())
        services::ShowUrFizTel(IntOf(CDS, "ArID"), Editable() ? 2 : 1);
}

} // namespace ormel::client::leases
