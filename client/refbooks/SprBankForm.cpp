/*
 * Runs one window over a bank dataset that Init is handed and that is never deleted here. Mode
 * steers it: 0 browses and searches, 1 adds, 2 changes the current row; EnterEditMode leads into 1
 * and 2, SetBrowseMode leads back. The same seven edits serve the search and the row, so SaveEdit
 * and IsFilter hold the search while a row occupies them. Apply posts to the dataset, and
 * SaveChanges passes the cached changes to ApplyCDS. Init has to come before the window is shown,
 * since CDS, the rights and the columns come from it.
 */
#include "client/refbooks/SprBankForm.h"
#include "client/refbooks/SprNames.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/refbooks/SprForm.h"
#include "client/refbooks/SprSetup.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSprBankFrm, &TSprBankFrm::Init);

namespace {

using namespace forms;

// The fields in the order of the search and of the saved texts, with the longest text kept of each.
constexpr const char* kFields[7] = {"ID", "Name", "Code", "KSH", "BIK", "MFO", "FullName"};
// The cut applies to the remembered search texts alone: a name of 80 letters comes back into its
// edit as the first 64, while Apply writes the edit's whole trimmed text to the row.
constexpr int kSaveLengths[7] = {16, 64, 8, 20, 20, 20, 4096};
constexpr int kWarning = 2;

// toInt also fails on an empty text and on numbers outside the range of int, so 3000000000 is
// refused just as 12a is; spaces at the ends do not matter.
bool IsInteger(const QString& AText)
{
    bool ok = false;
    AText.trimmed().toInt(&ok);
    return ok;
}

} // namespace

TSprBankFrm::TSprBankFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TSprBankFrm;
    setObjectName(QStringLiteral("SprBankFrm"));
    setWindowTitle(QStringLiteral("Справочник"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(ModeLabel)),
            Panel(TLayout::Form,
                {
                    Label(QStringLiteral("Код")),
                    Custom(ORMEL_MEMBER(IDEdit)),
                    Label(QStringLiteral("Наименование")),
                    Custom(ORMEL_MEMBER(NameEdit)),
                    Label(QStringLiteral("Полное наименование")),
                    Custom(ORMEL_MEMBER(FullNameEdit)),
                    Label(QStringLiteral("Код банка")),
                    Custom(ORMEL_MEMBER(CodeEdit)),
                    Label(QStringLiteral("Корреспондентский счет")),
                    Custom(ORMEL_MEMBER(KSHEdit)),
                    Label(QStringLiteral("БИК")),
                    Custom(ORMEL_MEMBER(BIKEdit)),
                    Label(QStringLiteral("МФО")),
                    Custom(ORMEL_MEMBER(MFOEdit)),
                }),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(FindBtn), QStringLiteral(" Поиск")),
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral(" Добавить")),
                    Button(ORMEL_MEMBER(EditBtn), QStringLiteral(" Изменить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить")),
                    Button(ORMEL_MEMBER(SelBtn), QStringLiteral(" Выбрать")),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отказаться"))}),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QString()).WithStretch(1), Button(ORMEL_MEMBER(SaveChangeBtn), QStringLiteral("Запомнить")),
                    Button(ORMEL_MEMBER(CancelChangeBtn), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
        });
    // Build fills the member pointers named in the layout, so no edit, button or cxGrid may be
    // touched above this call.
    Build(*this, layout, this);
    Grid = cxGrid->ActiveView();
    services::SetupGridView(*Grid);
    resize(820, 560);
    SelBtn->setEnabled(false);
    // addAction ties the shortcut to the window itself, as no menu carries these actions. An empty
    // key text leaves the action without a shortcut.
    auto act = [this](QAction*& AAction, const QString& ACaption, const char* AName, const char* AKeys, auto AHandler) {
        AAction = new QAction(ACaption, this);
        AAction->setObjectName(QString::fromLatin1(AName));
        AAction->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
        connect(AAction, &QAction::triggered, this, AHandler);
        addAction(AAction);
    };
    act(actSaveChange, QStringLiteral("Запомнить"), "actSaveChange", "Ctrl+S", [this] { SaveChanges(); });
    act(actCancelChange, QStringLiteral("Отменить"), "actCancelChange", "", [this] { CancelChanges(); });
    act(actClose, QStringLiteral("Закрыть"), "actClose", "Alt+F4", [this] { close(); });
    // The buttons go through the actions, and a disabled action ignores trigger, so UpdateButtons
    // has to switch the action and its button together.
    connect(SaveChangeBtn, &QPushButton::clicked, actSaveChange, &QAction::trigger);
    connect(CancelChangeBtn, &QPushButton::clicked, actCancelChange, &QAction::trigger);
    connect(CloseBtn, &QPushButton::clicked, actClose, &QAction::trigger);
    connect(FindBtn, &QPushButton::clicked, this, [this] { Find(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { Add(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { Edit(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { Delete(); });
    connect(SelBtn, &QPushButton::clicked, this, [this] { Select(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { Apply(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetBrowseMode(); });
    // A double click stands for the choice button and asks its state, so it does nothing in a book
    // opened without ForChoose, on an empty one, or while a row is being added or changed.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (Mode == 0 && SelBtn->isEnabled())
            Select();
    });
}

// The order must match kFields and kSaveLengths, because the loops pair the three by index. It is
// not the order on the form, where the full name stands third. Index 0 has to stay the code: Find
// compares it as a number and Apply leaves it out of its loop.
std::array<QLineEdit*, 7> TSprBankFrm::Edits() const
{
    return {IDEdit, NameEdit, CodeEdit, KSHEdit, BIKEdit, MFOEdit, FullNameEdit};
}

// Throws without a dataset. Otherwise it returns true even when the wanted row is missing, which
// costs only a warning and a move to the first row.
bool TSprBankFrm::Init(QString SpTable, QString Caption, int AInitID, bool AForChoose, db::TDataSet* SpCDS)
{
    if (!SpCDS)
        throw EOrmelError(QStringLiteral("Не передан набор данных справочника банков"));
    CDS = SpCDS;
    SpTableName = SpTable.trimmed().left(32);
    ForChoose = AForChoose;
    // A rights check that fails with an exception counts as no right, so the book still opens, for
    // viewing.
    try {
        CanEditMode = services::CheckSprEditRight(QStringLiteral("SpBank"), false);
    } catch (const std::exception&) {
        CanEditMode = false;
    }
    setWindowTitle(Caption.isEmpty() ? QStringLiteral("Справочник") : Caption);
    // The remembered search is emptied before SetBrowseMode below reads it, so the edits start
    // blank.
    IsFilter.fill(false);
    SaveEdit.fill(QString());
    CDS->SetFilterOptions(db::foCaseInsensitive | db::foNoPartialCompare);
    FilterSQL.clear();
    services::OpenDataSetIfClosed(CDS);
    TListDecl decl {.StorageName = QStringLiteral("Справочник банков"),
        .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование банка"), 30},
            {"FullName", QStringLiteral("Полное наименование"), 40}, {"Code", QStringLiteral("Код банка"), 10},
            {"KSH", QStringLiteral("Корр. счет"), 22}, {"BIK", QStringLiteral("БИК"), 11}, {"MFO", QStringLiteral("МФО"), 10}}};
    ApplyListDecl(decl, *Grid, *CDS);
    Grid->setEditTriggers(
        CanEditMode ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
    // -1 means that no particular row is asked for, so the first one is taken without a warning.
    // With 17, row 17 becomes current if the book has it.
    if (AInitID == -1)
        CDS->First();
    else if (!LocateByID(CDS, AInitID, QStringLiteral("ID"), QString(), false)) {
        services::ShowWarning(QStringLiteral("Запись с кодом ") + QString::number(AInitID) + QStringLiteral(" не найдена!"));
        CDS->First();
    }
    SetBrowseMode();
    return true;
}

void TSprBankFrm::UpdateButtons()
{
    const bool row = CDS && CDS->Active() && !CDS->IsEmpty();
    const bool changed = IsDataSetModified(CDS);
    actSaveChange->setEnabled(changed);
    actCancelChange->setEnabled(changed);
    SaveChangeBtn->setEnabled(changed);
    CancelChangeBtn->setEnabled(changed);
    // While a row is added or changed, the buttons below keep the state EnterEditMode gave them;
    // without this return a refresh would switch them on again.
    if (Mode != 0)
        return;
    EditBtn->setEnabled(row && CanEditMode);
    DelBtn->setEnabled(row && CanEditMode);
    SelBtn->setEnabled(row && ForChoose);
    AddBtn->setEnabled(CanEditMode);
}

// Undoes everything EnterEditMode and Edit changed, including the read-only code. It does not
// touch the dataset, so a refused or abandoned Apply needs no more than this call to get the
// window back.
void TSprBankFrm::SetBrowseMode()
{
    Mode = 0;
    cxGrid->setEnabled(true);
    // Init comes here before the window is on screen, when there is nothing to focus yet.
    if (isVisible())
        Grid->setFocus();
    ModeLabel->setText(QStringLiteral("Параметры поиска/фильтрации"));
    DelBtn->show();
    SelBtn->show();
    OkBtn->hide();
    CancelBtn->hide();
    FindBtn->setEnabled(true);
    IDEdit->setReadOnly(false);
    const auto edits = Edits();
    // Only texts that took part in the last search return. If just the name was searched, the name
    // is put back and the other six edits are blanked, even if something had been typed there
    // without a search.
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(IsFilter[i] ? SaveEdit[i] : QString());
    UpdateButtons();
}

// Has to run before the caller writes row values into the edits, because it is what saves the
// search texts they still hold. The grid is disabled so that the current row cannot be changed
// through it before Apply.
void TSprBankFrm::EnterEditMode(int AMode)
{
    const auto edits = Edits();
    for (size_t i = 0; i < edits.size(); ++i)
        SaveEdit[i] = edits[i]->text().left(kSaveLengths[i]);
    Mode = AMode;
    ModeLabel->setText(AMode == 1 ? QStringLiteral("Добавление новой записи") : QStringLiteral("Изменение текущей записи"));
    DelBtn->hide();
    SelBtn->hide();
    OkBtn->show();
    CancelBtn->show();
    FindBtn->setEnabled(false);
    AddBtn->setEnabled(false);
    EditBtn->setEnabled(false);
    cxGrid->setEnabled(false);
}

// Builds one filter term for each edit that is not blank and joins them with And, so a bank must
// meet all of them. With every edit blank the filter is empty and switched off, which shows the
// whole book.
bool TSprBankFrm::Find()
{
    if (!IDEdit->text().trimmed().isEmpty() && !IsInteger(IDEdit->text())) {
        services::ShowError(QStringLiteral("Код должен быть целым числом"));
        IDEdit->setFocus();
        return false;
    }
    QStringList terms;
    const auto edits = Edits();
    for (size_t i = 0; i < edits.size(); ++i) {
        const QString t = edits[i]->text().trimmed().left(64);
        IsFilter[i] = !t.isEmpty();
        SaveEdit[i] = edits[i]->text().left(kSaveLengths[i]);
        if (t.isEmpty())
            continue;
        const QString field = QString::fromLatin1(kFields[i]);
        // The number is written anew from its value, so "007" gives ID = 7. A text field gives a
        // pair of tests: for the name "abc" they are Name Like '%abc%' or Name = 'abc'.
        if (i == 0)
            terms << QStringLiteral("ID = ") + QString::number(t.toInt());
        else
            terms << QStringLiteral("((") + field + QStringLiteral(" Like ")
                    + services::SQLQuoted(QLatin1Char('%') + t + QLatin1Char('%')) + QStringLiteral(") or (") + field
                    + QStringLiteral(" = ") + services::SQLQuoted(t) + QStringLiteral("))");
    }
    FilterSQL = terms.join(QStringLiteral(" And "));
    // The dataset is filtered again only if the text or the on/off state differs. Case is ignored
    // here because the filter itself ignores it.
    if (CDS->Filter().trimmed().toUpper() != FilterSQL.trimmed().toUpper() || CDS->Filtered() != !FilterSQL.isEmpty()) {
        CDS->SetFilterOptions(db::foCaseInsensitive);
        CDS->SetFilter(FilterSQL);
        CDS->SetFiltered(!FilterSQL.isEmpty());
    }
    UpdateButtons();
    return true;
}

// Clears only the name and proposes a code; the other edits keep their search texts as first
// values for the new bank.
void TSprBankFrm::Add()
{
    EnterEditMode(1);
    NameEdit->clear();
    MaxID = std::max(MaxID, services::GetMaxID(SpTableName));
    GenID = std::max(0, services::GetGenValue(SpTableName, true));
    // The generator's value is used only if it lies above the highest known code. With MaxID 40, a
    // value of 57 is proposed as it is, while 12 or 0 gives 41. The user may still overwrite it.
    IDEdit->setText(QString::number(GenID > 0 && GenID > MaxID ? GenID : MaxID + 1));
    NameEdit->setFocus();
}

void TSprBankFrm::Edit()
{
    if (!CDS || CDS->IsEmpty())
        return;
    EnterEditMode(2);
    // The code is locked because Apply writes ID only to an appended row; a changed one would be
    // ignored.
    IDEdit->setReadOnly(true);
    const auto edits = Edits();
    for (size_t i = 0; i < edits.size(); ++i) {
        const db::TField* f = CDS->FindField(QString::fromLatin1(kFields[i]));
        edits[i]->setText(f && !f->IsNull() ? f->AsString() : QString());
    }
    NameEdit->setFocus();
}

// Checks the edits before the dataset is touched, so a refusal there leaves Mode and the typed
// texts as they were and the user can correct and repeat.
bool TSprBankFrm::Apply()
{
    auto refuse = [](const QString& AText, QLineEdit* AEdit) {
        services::ShowError(AText);
        AEdit->setFocus();
        return false;
    };
    if (IDEdit->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Поле КОД обязательно должно быть заполнено!"), IDEdit);
    if (NameEdit->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Поле НАИМЕНОВАНИЕ обязательно должно быть заполнено!"), NameEdit);
    if (!IsInteger(IDEdit->text()))
        return refuse(QStringLiteral("Код должен быть целым числом"), IDEdit);
    const int code = IDEdit->text().trimmed().toInt();
    try {
        if (Mode == 1) {
            if (code == 0)
                return refuse(QStringLiteral("Поле КОД должно содержать целое положительное число!"), IDEdit);
            try {
                CDS->Append();
                CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(code);
                if (db::TField* b = CDS->FindField(QStringLiteral("SpBase_ID")); b && services::Services().UserBaseID != 0)
                    b->SetAsInteger(services::Services().UserBaseID);
            } catch (const std::exception&) {
                // Drops the half-made row, so that the next attempt starts with a fresh Append
                // instead of a leftover insert. Mode stays 1.
                CDS->Cancel();
                services::ShowError(QStringLiteral("Указанный КОД справочника выходит за пределы отведенного \r\nдиапазона!"));
                return false;
            }
        }
        // After Append the dataset is already in insert state, and the row may already be open for
        // editing; Edit is called only when neither holds.
        if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
            CDS->Edit();
        const auto edits = Edits();
        // Starts at 1 because ID was set at the append. Fields the dataset lacks are skipped.
        for (size_t i = 1; i < edits.size(); ++i)
            if (db::TField* f = CDS->FindField(QString::fromLatin1(kFields[i])))
                f->SetAsString(edits[i]->text().trimmed());
        // Remembers a code typed by hand, so the next Add proposes a higher one and SaveChanges
        // can compare it with GenID.
        MaxID = std::max(MaxID, code);
        CDS->Post();
    } catch (const EAbort&) {
        return false;
    }
    SetBrowseMode();
    return true;
}

bool TSprBankFrm::Delete()
{
    if (!AskAndDeleteRecord(CDS))
        return false;
    UpdateButtons();
    return true;
}

bool TSprBankFrm::Select()
{
    if (!CheckSprRecordForChoice(CDS))
        return false;
    // The flag goes up before done ends the dialog, so it is already set when control returns to
    // the opener.
    services::SprChoice().Choose = true;
    done(1);
    return true;
}

bool TSprBankFrm::SaveChanges()
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    if (!cds)
        return false;
    bool saved = false;
    try {
        saved = services::ApplyCDS(cds);
    } catch (const EAbort&) {
        return false;
    }
    // Asked only after a successful save, when the highest code has passed the value Add got from
    // the generator. If Add got 57 and the user typed 60, then 57 < 60 and the question appears;
    // with 57 kept it does not.
    if (saved && GenID > 0 && GenID < MaxID
        && services::AskButtons(QStringLiteral("Обнаружена ручная корректировка кода записи классификатора.\r\nРекомендуется "
                                               "выполнить восстановление операции для данного классификатора.\r\nЗапустить "
                                               "операцию? "),
               kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            == 1
        && services::SetServerGenerators(SpTableName))
        services::ShowInfo(QStringLiteral("Успешно!"));
    UpdateButtons();
    return saved && !IsDataSetModified(CDS);
}

void TSprBankFrm::CancelChanges()
{
    if (!IsDataSetModified(CDS))
        return;
    if (services::AskButtons(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны."),
            kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS)) {
        // A row still open for editing is cancelled first, then the posted but unsaved changes are
        // thrown away.
        if (cds->State() == db::dsEdit || cds->State() == db::dsInsert)
            cds->Cancel();
        cds->CancelUpdates();
    }
    UpdateButtons();
}

// Yes closes only if SaveChanges leaves nothing unsaved, No throws the changes away, and any other
// answer keeps the window open.
bool TSprBankFrm::CloseQuery()
{
    if (IsDataSetModified(CDS)) {
        const int answer = services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), 3,
            {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
        if (answer == 1 && !SaveChanges()) {
            SetBrowseMode();
            return false;
        }
        if (answer == 2)
            if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS)) {
                if (cds->State() == db::dsEdit || cds->State() == db::dsInsert)
                    cds->Cancel();
                cds->CancelUpdates();
            }
        if (answer != 1 && answer != 2) {
            services::SprChoice().Choose = false;
            SetBrowseMode();
            return false;
        }
    }
    // The dataset outlives the window, so the search filter and index are taken off it; otherwise
    // its next user would see only the banks found here.
    if (CDS) {
        CDS->SetFilter(QString());
        CDS->SetFiltered(false);
        CDS->SetIndexName(QString());
    }
    return TOrmelForm::CloseQuery();
}

void TSprBankFrm::showEvent(QShowEvent* AEvent)
{
    TOrmelForm::showEvent(AEvent);
    SetBrowseMode();
    // Forgets the highest code of an earlier showing. Being below any real code, -2 yields to
    // GetMaxID at the next Add, and until then the generator question in SaveChanges cannot arise.
    MaxID = -2;
    services::SprChoice().Choose = false;
}

} // namespace ormel::client::refbooks
