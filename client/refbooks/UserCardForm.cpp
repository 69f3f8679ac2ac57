/*
 * Shows one user account in a dialog, checks what was entered and writes it back to the account's
 * row or, for one's own password, through a server call. Init works on a private clone of the
 * users' list and applies it on acceptance, while ShowUserCard works on the caller's dataset and
 * appends a row first in mode 0. Both go through InitUserCard, which has to run before OkBtnClick:
 * it sets the dataset, the mode and the access flags that saving branches on. The editors are not
 * bound to the dataset; they are filled once and copied back after the checks.
 */
#include "client/refbooks/UserCardForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/SpDataModule.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/LookupCombo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace ormel::client::refbooks {

// the contract's name is the one the main window and the grids open a user's card by
static const forms::TWindowRegistration<decltype(&TUserCardFrm::Init)> ormelWindowRegistration_TUserCardFrm(
    "TAdmUserCardFrm", "", &TUserCardFrm::Init);

namespace {

constexpr int kWarning = 2, kQuestion = 3;

// Paired by index with the texts array in OkBtnClick, so the order and the length of both must
// change together.
const char* const kTextFields[] = {"Name", "FullName", "Dolg", "Tel", "EMail"};

// A missing field and a null both read as an empty string; saving turns an empty editor back into
// null.
QString TextOf(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QLatin1String(AField));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The register-tree configurations offered while the list is open: the users' own (ID above 100), not the
// system's.
class TMenuGroupCombo : public ui::TLookupCombo {
public:
    using TLookupCombo::TLookupCombo;
    void showPopup() override
    {
        db::TDataSet* list = ListDataSet();
        // Without an open list, or when disabled, there is nothing to narrow, so the plain popup
        // is used.
        if (!list || !list->Active() || !isEnabled()) {
            TLookupCombo::showPopup();
            return;
        }
        // The list dataset is the shared book SpMenuGroupCDS, so the filter touches whoever else
        // reads it and must go when the popup closes. ID 100 is hidden, 101 is offered.
        list->SetFilter(QStringLiteral("ID > 100"));
        list->SetFiltered(true);
        // Reloading the items can lose the selection, so the key is taken before LoadList and put
        // back after it.
        const Variant current = Key();
        LoadList();
        SetKey(current);
        TLookupCombo::showPopup();
        // If the popup did not open, no closing may follow to remove the filter, so it is removed
        // here.
        if (!view()->isVisible())
            Unfilter();
    }
    void hidePopup() override
    {
        // The base closes the popup first; the filter goes only on the next pass of the event
        // loop. Reloading the list right here would replace the items while the choice is still
        // being handled.
        TLookupCombo::hidePopup();
        // after the chosen row has become the value
        QTimer::singleShot(0, this, [this] { Unfilter(); });
    }

private:
    // May be called repeatedly: once the filter is off, the Filtered check makes a further call do
    // nothing. The chosen key is carried over the reload as in showPopup.
    void Unfilter()
    {
        db::TDataSet* list = ListDataSet();
        if (!list || !list->Filtered())
            return;
        const Variant chosen = Key();
        list->SetFiltered(false);
        list->SetFilter(QString());
        LoadList();
        SetKey(chosen);
    }
};

// Gives a reference book of the shared data module, opened on first use. The module keeps
// ownership, so callers must not free it; they do have to test for null, which comes back when
// there is no module.
db::TDataSet* Book(const char* AName)
{
    TSPDM* module = SPDM();
    if (!module)
        return nullptr;
    db::TDataSet& book = module->DataSet(QLatin1String(AName));
    if (!book.Active())
        book.Open();
    return &book;
}

} // namespace

TUserCardFrm::TUserCardFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using namespace forms;
    using Self = TUserCardFrm;
    // Built once and shared by every card, so it names members and never a particular instance.
    // Build then creates the widgets and fills the member pointers, which are null until that
    // call; everything below it depends on them.
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(UserBaseDBLEdit), "", QStringLiteral("База")),
                    Field(ORMEL_MEMBER(NameDBEdit1), "", QStringLiteral("Имя пользователя")),
                    Field(ORMEL_MEMBER(FullNameDBEdit1), "", QStringLiteral("ФИО")),
                    Field(ORMEL_MEMBER(DolgDBEdit1), "", QStringLiteral("Должность")),
                    Field(ORMEL_MEMBER(TelDBEdit1), "", QStringLiteral("Телефоны")),
                    Field(ORMEL_MEMBER(EMailDBEdit), "", QStringLiteral("Электронная почта")),
                    // the department with its book's "Выбрать из справочника"
                    Row(QStringLiteral("Отдел"),
                        {Custom(ORMEL_MEMBER(UserOtdelDBLedit)).WithStretch(1),
                            Button(ORMEL_MEMBER(OtdelBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника"))}),
                    Field(ORMEL_MEMBER_AS(TMenuGroupCombo, GroupMenuDBLEdit), "", QStringLiteral("Конф-я дерева реестров")),
                    Field(ORMEL_MEMBER(PreambleTextDBEdit), "", QStringLiteral("В лице")),
                    Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание")),
                    Field(ORMEL_MEMBER(AutoRunqlMainIDEdit), "", QStringLiteral("Автозапуск запроса"))
                        .WithHint(QStringLiteral("Код запроса (из библиотеки запросов), запускаемого автоматически при старте "
                                                 "системы (один раз в день)")),
                })
                .Tight(),
            Panel(ORMEL_MEMBER(PasswordPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(CurPassEdit), "", QStringLiteral("Текущий пароль")).CaptionAs(ORMEL_MEMBER(CurPassLabel)),
                    Field(ORMEL_MEMBER(PassEdit), "", QStringLiteral("Новый пароль")),
                    Field(ORMEL_MEMBER(RePassEdit), "", QStringLiteral("Повторите пароль")),
                    Panel(TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(HidePassRB), QStringLiteral("Скрыть пароль")),
                            Button(ORMEL_MEMBER(ShowPassRB), QStringLiteral("Показать пароль"))})
                        .Tight(),
                })
                .Tight(),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))})
                .Tight(),
        });
    setObjectName(QStringLiteral("UserCardFrm"));
    setWindowTitle(QStringLiteral("Карточка пользователя"));
    Build(*this, layout, this);
    OtdelBtn->setMaximumWidth(30);
    // the department's row keeps its height as the other editors do; the window's room goes between the rows
    OtdelBtn->parentWidget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QPlainTextEdit* m : {PreambleTextDBEdit, PrimEdit})
        m->setMaximumHeight(60);
    for (QLineEdit* e : {CurPassEdit, PassEdit, RePassEdit})
        e->setEchoMode(QLineEdit::Password);
    // Set before the connection is made, so it triggers no handler; the editors already hide their
    // text at this point.
    HidePassRB->setChecked(true);
    // One connection serves both buttons: checking ShowPassRB unchecks HidePassRB, and its
    // toggled(false) arrives as ShowPasswords(true).
    connect(HidePassRB, &QRadioButton::toggled, this, [this](bool AOn) { ShowPasswords(!AOn); });
    actOtdel = new QAction(QStringLiteral("Выбрать из справочника"), this);
    actOtdel->setObjectName(QStringLiteral("actOtdel"));
    addAction(actOtdel);
    connect(actOtdel, &QAction::triggered, this, [this] { actOtdelExecute(); });
    connect(OtdelBtn, &QPushButton::clicked, actOtdel, &QAction::trigger);
    // the two memos open in a window of their own on a double click
    for (QPlainTextEdit* m : {PreambleTextDBEdit, PrimEdit})
        m->viewport()->installEventFilter(this);
    // The dialog closes only when OkBtnClick returns true; after a failed check or a declined
    // question it stays open with the typed text.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (OkBtnClick())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
    resize(560, 620);
}

void TUserCardFrm::actOtdelExecute()
{
    // The action can be run without the button, so the button's state is checked again here.
    if (!OtdelBtn->isEnabled())
        return;
    services::TSprColumn3 c;
    c.Name = QStringLiteral("Nach");
    c.Type = QStringLiteral("S");
    c.Caption = QStringLiteral("Руководитель");
    c.CaptionFull = QStringLiteral("Руководитель");
    db::TDataSet* book = Book("SpUserOtdelCDS");
    if (!book
        || !services::ShowSprC3(
            book, QStringLiteral("AdmSpUserOtdel"), QStringLiteral("Классификатор отделов организации"), c, true, this, nullptr))
        return;
    // A true result of ShowSprC3 does not yet mean that a row was picked; Choose tells that. The
    // key goes only into the combo here and reaches the row in OkBtnClick.
    if (services::SprChoice().Choose) {
        UserOtdelDBLedit->SetKey(Variant(int32_t(services::SprChoice().ID)));
        UserOtdelDBLedit->RefreshText();
    }
}

void TUserCardFrm::PreambleTextDBEditDblClick(QPlainTextEdit& AMemo)
{
    ui::EditMemoInWindow(AMemo, &AMemo == PrimEdit ? QStringLiteral("Примечание") : QStringLiteral("В лице"), true);
}

bool TUserCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // Mouse events of a text editor arrive at its viewport, so that is the object compared.
    // Returning true consumes the double click, and the editor does not also select a word.
    if (AEvent->type() == QEvent::MouseButtonDblClick)
        for (QPlainTextEdit* m : {PreambleTextDBEdit, PrimEdit})
            if (AObject == m->viewport()) {
                PreambleTextDBEditDblClick(*m);
                return true;
            }
    return TOrmelForm::eventFilter(AObject, AEvent);
}

TUserCardFrm::~TUserCardFrm()
{
    // Only the clone made by Init is released; a dataset handed to InitUserCard by ShowUserCard
    // stays with its owner. The destructor needs TClientDataSet as a complete type, which the
    // header only forward-declares, so it has to be defined here.
    if (FOwnCopy)
        services::FreeCDS(FOwnCopy);
}

void TUserCardFrm::ShowPasswords(bool AShow)
{
    for (QLineEdit* e : {CurPassEdit, PassEdit, RePassEdit})
        e->setEchoMode(AShow ? QLineEdit::Normal : QLineEdit::Password);
}

bool TUserCardFrm::Init(int AMode, int AUserID)
{
    // Edits go to a clone, so an abandoned card leaves rUsersCDS as it was. If cloning fails, the
    // local pointer frees the copy and FOwnCopy stays unset.
    auto copy = std::make_unique<TOrmelClientDataSet>();
    auto* source = &services::Services().DataSets().ClientDataSet(QStringLiteral("rUsersCDS"));
    if (!services::CloneClientDataSet(0, source, copy.get(), true, false))
        return false;
    FOwnCopy = std::move(copy);
    if (!FOwnCopy->Active())
        FOwnCopy->Open();
    // The row must already exist, so this entry cannot add an account: mode 0 needs the row that
    // ShowUserCard appends.
    if (!FOwnCopy->Locate(QStringLiteral("ID"), Variant(int32_t(AUserID)))) {
        services::ShowError(QStringLiteral("Запись пользователя не определена!"));
        return false;
    }
    InitUserCard(AMode, FOwnCopy.get());
    // the card's own copy is saved by the card: on "Сохранить" the row goes to the server at once
    connect(this, &QDialog::accepted, this, [this] {
        // In password-only mode OkBtnClick leaves the row untouched and ChangeOwnPassword has done
        // the storing, so there is nothing to apply. A failed apply can only be reported, as the
        // dialog is already accepted by then.
        if (!FOnlyPassword && !services::ApplyCDS(FOwnCopy.get()))
            services::ShowWarning(QStringLiteral("Изменения карточки пользователя не сохранены"));
    });
    return true;
}

void TUserCardFrm::InitUserCard(int AMode, db::TDataSet* ADataSet)
{
    CDS = ADataSet;
    Mode = AMode;
    const int self = services::Services().UserID;
    const bool admin = services::CheckAdmOperRight(100, false);
    const int rowID = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    // Mode may end up different from AMode, so later decisions, ShowUserCard's included, read the
    // member. For user 7 without the right, row 9 opened in mode 1 becomes mode 2, while row 7
    // stays in mode 1 and gets FOnlyPassword below.
    if (!admin && rowID != self)
        Mode = 2;
    FReadOnly = Mode == 2;
    // without the administration right the server takes no change of an account: of his own card
    // a user changes only the password
    FOnlyPassword = !FReadOnly && !admin;

    // The lists are attached before the SetKey calls below, so that a key has rows in which to
    // find its name.
    if (db::TDataSet* bases = Book("SpBaseCDS"))
        UserBaseDBLEdit->SetList(bases, QStringLiteral("ID"), QStringLiteral("Name"));
    if (db::TDataSet* otdel = Book("SpUserOtdelCDS"))
        UserOtdelDBLedit->SetList(otdel, QStringLiteral("ID"), QStringLiteral("Name"));
    if (db::TDataSet* menus = Book("SpMenuGroupCDS"))
        GroupMenuDBLEdit->SetList(menus, QStringLiteral("ID"), QStringLiteral("Name"));

    // A one-time copy: later changes of the row do not reach the editors, and typed text does not
    // reach the row until OkBtnClick. The password editors are left out and stay empty.
    NameDBEdit1->setText(TextOf(*CDS, "Name"));
    FullNameDBEdit1->setText(TextOf(*CDS, "FullName"));
    DolgDBEdit1->setText(TextOf(*CDS, "Dolg"));
    TelDBEdit1->setText(TextOf(*CDS, "Tel"));
    EMailDBEdit->setText(TextOf(*CDS, "EMail"));
    PreambleTextDBEdit->setPlainText(TextOf(*CDS, "PreambleText"));
    PrimEdit->setPlainText(TextOf(*CDS, "Prim"));
    AutoRunqlMainIDEdit->setText(TextOf(*CDS, "AutoRunqlMain_ID"));
    UserBaseDBLEdit->SetKey(CDS->FieldByName(QStringLiteral("SpBase_ID")).Value());
    UserOtdelDBLedit->SetKey(CDS->FieldByName(QStringLiteral("AdmSpUserOtdel_ID")).Value());
    GroupMenuDBLEdit->SetKey(CDS->FieldByName(QStringLiteral("cfgSpMenuGroup_ID")).Value());

    // the name is the administrator's to change (the server refuses it of anyone else)
    NameDBEdit1->setReadOnly(FReadOnly || !admin);
    for (QLineEdit* e :
        {FullNameDBEdit1, DolgDBEdit1, TelDBEdit1, EMailDBEdit, AutoRunqlMainIDEdit, CurPassEdit, PassEdit, RePassEdit})
        e->setReadOnly(FReadOnly);
    // Runs after the general loop and closes only the data editors, so the three password editors
    // keep the state set there and remain usable.
    if (FOnlyPassword)
        for (QLineEdit* e : {FullNameDBEdit1, DolgDBEdit1, TelDBEdit1, EMailDBEdit, AutoRunqlMainIDEdit})
            e->setReadOnly(true);
    PreambleTextDBEdit->setReadOnly(FReadOnly || FOnlyPassword);
    PrimEdit->setReadOnly(FReadOnly || FOnlyPassword);
    UserOtdelDBLedit->SetReadOnly(FReadOnly || FOnlyPassword);
    UserOtdelDBLedit->setEnabled(!FReadOnly && !FOnlyPassword);
    OtdelBtn->setEnabled(!FReadOnly && !FOnlyPassword);
    actOtdel->setEnabled(OtdelBtn->isEnabled());
    // The database and the tree configuration are the administrator's alone; password-only mode
    // needs no separate test, since it implies that the right is missing.
    for (ui::TLookupCombo* c : {UserBaseDBLEdit, GroupMenuDBLEdit}) {
        c->SetReadOnly(FReadOnly || !admin);
        c->setEnabled(!FReadOnly && admin);
    }
    PasswordPanel->setVisible(!FReadOnly);
    OkBtn->setVisible(!FReadOnly);
    CancelBtn->setVisible(!FReadOnly);
    // A read-only card has only this button, which rejects the dialog. That is why ShowUserCard
    // accepts mode 2 as confirmed whatever the dialog returned.
    CloseBtn->setVisible(FReadOnly);
    // the current password is asked of the user changing his own; the server checks it
    const bool own = rowID == self && Mode != 0;
    // This visibility doubles as a flag: OkBtnClick reads it to decide whether the current
    // password is required and which way the new one is sent.
    CurPassEdit->setVisible(own);
    if (CurPassLabel)
        CurPassLabel->setVisible(own);
    // Null counts as 0, the same value that OkBtnClick uses for an empty editor, so an untouched
    // empty field is not taken for a change.
    OldAutoRunqlMainID = CDS->FieldByName(QStringLiteral("AutoRunqlMain_ID")).IsNull()
        ? 0
        : CDS->FieldByName(QStringLiteral("AutoRunqlMain_ID")).AsInteger();
    if (Mode == 0)
        setWindowTitle(QStringLiteral("Добавление учетной записи пользователя"));
}

bool TUserCardFrm::OkBtnClick()
{
    if (FReadOnly || !CDS)
        return false;
    if (NameDBEdit1->text().trimmed().isEmpty()) {
        services::ShowWarning(QStringLiteral("Имя пользователя обязательно должно быть указано!"));
        NameDBEdit1->setFocus();
        return false;
    }
    const Variant base = UserBaseDBLEdit->Key();
    // A key of 0 is treated like no choice at all, so the field never gets 0 from here.
    if (base.IsEmptyOrNull() || base.AsInteger() == 0) {
        services::ShowWarning(QStringLiteral("Не указана база данных, к которой принадлежит пользователь"));
        UserBaseDBLEdit->setFocus();
        return false;
    }
    // Two empty editors are equal and pass; an empty password means that no change is wanted.
    if (PassEdit->text() != RePassEdit->text()) {
        services::ShowWarning(QStringLiteral("Пароли не совпадают!"));
        PassEdit->setFocus();
        return false;
    }
    const QString password = PassEdit->text();
    // the stored digest never leaves the server: only a new account is known to have none
    const bool hasPassword = Mode != 0;
    const bool changing = !password.isEmpty();
    // isVisibleTo asks whether the editor would be seen if the card were shown. Plain isVisible
    // would be false whenever the card itself is not on screen.
    const bool own = CurPassEdit->isVisibleTo(this);
    if (changing && own && CurPassEdit->text().isEmpty()) {
        services::ShowError(QStringLiteral("Для смены пароля необходимо указать текущий пароль!"));
        CurPassEdit->setFocus();
        return false;
    }
    // Only a new account gets this question; for an existing one an empty editor leaves the stored
    // password alone.
    if (!changing && !hasPassword) {
        // Answers are numbered from 1 in the order of the captions, so anything but 1 keeps the
        // card open.
        if (services::AskButtons(QStringLiteral("Пароль не указан.\r\n\r\nПродолжить?"), kQuestion,
                {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            return false;
    } else if (changing && password.size() < 8) {
        // The length is advice and not a bar: 7 characters bring up the question, 8 pass without
        // it.
        if (services::AskButtons(QStringLiteral("Указан слишком короткий пароль! Рекомендуется использовать пароль длиной не "
                                                "менее 8 символов.\r\rПродолжить?"),
                kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            return false;
    }

    // This branch returns before CDS is put into edit state, so the row stays unchanged and only
    // the server call has an effect.
    if (FOnlyPassword) {
        if (!changing)
            return true;
        Variant err;
        // A result of 0 means success. Otherwise err may hold the server's message, and the text
        // about a wrong current password stands in when it is empty.
        if (services::Services()
                .AppServer()
                .Call(QStringLiteral("ChangeOwnPassword"), CurPassEdit->text(), password, err)
                .AsInteger()
            != 0) {
            services::ShowError(err.IsEmptyOrNull() ? QStringLiteral("Текущий пароль указан неверно!") : err.AsString());
            CurPassEdit->setFocus();
            return false;
        }
        return true;
    }
    // A row appended by ShowUserCard arrives in insert state, and one left open by an aborted Post
    // is still being edited; neither is opened again.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    const QLineEdit* texts[] = {NameDBEdit1, FullNameDBEdit1, DolgDBEdit1, TelDBEdit1, EMailDBEdit};
    // A field is assigned only when its text differs, so unchanged fields are not marked as
    // modified; an emptied editor clears the field to null.
    for (size_t i = 0; i < std::size(kTextFields); ++i) {
        db::TField& f = CDS->FieldByName(QLatin1String(kTextFields[i]));
        const QString v = texts[i]->text();
        if (v.isEmpty())
            f.Clear();
        else if (f.IsNull() || f.AsString() != v)
            f.SetAsString(v);
    }
    auto setMemo = [&](const char* AField, const QPlainTextEdit* AEditor) {
        db::TField& f = CDS->FieldByName(QLatin1String(AField));
        const QString v = AEditor->toPlainText();
        if (v.isEmpty())
            f.Clear();
        else if (f.IsNull() || f.AsString() != v)
            f.SetAsString(v);
    };
    setMemo("PreambleText", PreambleTextDBEdit);
    setMemo("Prim", PrimEdit);
    auto setKey = [&](const char* AField, const Variant& AKey) {
        db::TField& f = CDS->FieldByName(QLatin1String(AField));
        if (AKey.IsEmptyOrNull())
            f.Clear();
        else if (f.IsNull() || f.AsInteger() != AKey.AsInteger())
            f.SetAsInteger(AKey.AsInteger());
    };
    setKey("SpBase_ID", base);
    setKey("AdmSpUserOtdel_ID", UserOtdelDBLedit->Key());
    setKey("cfgSpMenuGroup_ID", GroupMenuDBLEdit->Key());
    bool ok = false;
    // Text that is not a whole number, such as "12a", gives ok = false and is stored as null, just
    // like an empty editor; " 12 " is trimmed and gives 12.
    const int autoRun = AutoRunqlMainIDEdit->text().trimmed().toInt(&ok);
    setKey("AutoRunqlMain_ID", ok ? Variant(int32_t(autoRun)) : Variant());
    // The date is cleared only when the query changes. With 15 before, entering 20 clears it and
    // leaving 15 keeps it; null before and an empty editor now compare as 0 and 0.
    if ((ok ? autoRun : 0) != OldAutoRunqlMainID)
        CDS->FieldByName(QStringLiteral("LastAutoRunqlMainDat")).Clear();
    if (changing && own) {
        // one's own password: the server checks the current one (the guesses are counted and slowed
        // there) and stores the new one's digest
        Variant err;
        // Called before Post, so that a refusal can still drop the whole edit. The new password is
        // not put into the row as well: it travels only through this call.
        const int32_t r = services::Services()
                              .AppServer()
                              .Call(QStringLiteral("ChangeOwnPassword"), CurPassEdit->text(), password, err)
                              .AsInteger();
        if (r != 0) {
            // Drops the values assigned above. The editors keep their text, so the next attempt
            // opens the row and assigns them again.
            CDS->Cancel();
            services::ShowError(err.IsEmptyOrNull() ? QStringLiteral("Текущий пароль указан неверно!") : err.AsString());
            CurPassEdit->setFocus();
            return false;
        }
    } else if (changing) {
        // Taken for a new account or someone else's; the password leaves with the row when the
        // dataset is applied.
        CDS->FieldByName(QStringLiteral("Password")).SetAsString(password);
    }
    try {
        // An EAbort is a silent refusal: the card stays open and no message is added here. Other
        // exceptions pass on to the caller.
        CDS->Post();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

bool ShowUserCard(int AMode, db::TDataSet* ADataSet, int AUserID)
{
    if (!ADataSet)
        return false;
    // With AUserID 0 the card takes the dataset's current row as it stands, and in mode 0 the row
    // appended below.
    if (AUserID != 0 && !ADataSet->Locate(QStringLiteral("ID"), Variant(int32_t(AUserID)))) {
        services::ShowError(QStringLiteral("Запись пользователя не определена!"));
        return false;
    }
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    // Taken before Append, so that going back to it also removes a row added here. A dataset that
    // is not a TClientDataSet has no save point and relies on Cancel alone.
    const int savePoint = cds ? cds->SavePoint() : 0;
    TUserCardFrm card;
    if (AMode == 0) {
        // The key is fetched before the row is appended, so a generator that gives 0 leaves the
        // dataset as it was.
        const int32_t id = services::GetGenValue(QStringLiteral("AdmUsers"));
        if (id == 0)
            return false;
        ADataSet->Append();
        ADataSet->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        ADataSet->FieldByName(QStringLiteral("IsUser")).SetAsString(QStringLiteral("Y"));
        // The default tree configuration is 101, the lowest ID that passes the combo's "ID > 100"
        // filter.
        ADataSet->FieldByName(QStringLiteral("cfgSpMenuGroup_ID")).SetAsInteger(101);
        ADataSet->FieldByName(QStringLiteral("SpBase_ID")).SetAsInteger(services::GetCurrentUserBaseID());
        // a new account is active, as the server stores it
        if (db::TField* active = ADataSet->FindField(QStringLiteral("IsActive")))
            active->SetAsString(QStringLiteral("Y"));
    }
    // The ID has to be in the row by now: InitUserCard compares it with the current user's to
    // settle the mode and the access flags.
    card.InitUserCard(AMode, ADataSet);
    const bool confirmed = card.ShowModal() == QDialog::Accepted || card.Mode == 2;
    if (!confirmed) {
        // Cancel comes first to close a row still being edited or inserted; only then is the
        // change log taken back to the save point.
        if (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert)
            ADataSet->Cancel();
        if (cds)
            cds->SetSavePoint(savePoint);
        return false;
    }
    // a new account is stored by its card's "Сохранить"; a failed save keeps the row for the journal's save
    if ((AUserID != 0 || AMode == 0) && card.Mode != 2 && cds)
        return services::ApplyCDS(cds);
    // Reached when nothing is to be sent from here. For example, mode 1 with AUserID 0 leaves the
    // posted change in ADataSet, and saving it is up to the caller.
    return true;
}

} // namespace ormel::client::refbooks
