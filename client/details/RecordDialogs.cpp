/*
 * Runs three small dialogs over one object's record: its inclusion, its exclusion and the database
 * section it belongs to. The first two share a base that binds the caller's data set, takes the
 * card, documents and links from the current dialog context, and looks after the basis document's
 * row. Chosen values go straight into the caller's data set, so the OK handlers only check rights,
 * offer a state change and tell whether the dialog may go on. FMode has to be settled before
 * editors and buttons are set, because their access follows from it.
 */
#include "client/details/RecordDialogs.h"

#include "client/details/KaznaKinds.h"
#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TCreateFrm, &TCreateFrm::Init);
ORMEL_REGISTER_WINDOW(TArhFrm, &TArhFrm::Init);
ORMEL_REGISTER_WINDOW(TBaseFrm, &TBaseFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

const QStringList kYesNo {QStringLiteral("Да"), QStringLiteral("Нет")};

// Null stands for a missing data set, a missing field and an empty field alike, so callers test
// only the value.
Variant ValueOf(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->Value() : Variant::Null();
}

// A field the data set lacks is skipped silently. Unlike ValueOf, this needs a non-null data set.
void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField))) {
        // The row must be in edit state before a field takes a value, and it is put there only
        // once the field is known to exist.
        EditDataSet(ADataSet);
        f->SetValue(AValue);
    }
}

// Compares whole days and ignores the time, so 05.03.2024 09:00 and 05.03.2024 18:00 match. An
// empty date matches nothing, not even another empty one.
bool SameDay(const Variant& A, const Variant& B)
{
    return !A.IsEmptyOrNull() && !B.IsEmptyOrNull() && A.AsDateTime().DayNumber() == B.AsDateTime().DayNumber();
}

// The date must be filled; callers test for an empty value first.
QString DayText(const Variant& ADate)
{
    return ADate.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The document row's direction as its work name in upper case; empty when unknown.
QString DirectionWorkName(db::TDataSet* ADocs, int ADocID)
{
    if (ADocID == 0)
        return {};
    try {
        // The open documents data set comes first, since it may hold a row that is not saved yet;
        // 0 leads to the query below.
        int napr = ADocs && ADocs->Active() ? services::GetFieldIntByID(ADocs, ADocID, QStringLiteral("SpDocNapr_ID")) : 0;
        // a card whose documents page was never opened: the saved row
        if (napr == 0)
            napr = services::GetSQLInt(QStringLiteral("select SpDocNapr_ID from Docs where ID = :ID"),
                {{QStringLiteral("ID"), Variant(int32_t(ADocID))}});
        if (napr == 0)
            return {};
        const Variant w = services::RefBookDataSet(QStringLiteral("SpDocNaprCDS"))
                              .Lookup(QStringLiteral("ID"), Variant(int32_t(napr)), QStringLiteral("WorkName"));
        return w.IsEmptyOrNull() ? QString() : w.AsString().trimmed().toUpper();
    } catch (const std::exception&) {
        // A failed lookup counts as an unknown direction, so ProposedEndDat then offers the
        // document's own day instead of stopping the user's choice.
        return {};
    }
}

// The basis document's row: its text, "Привязать документ" and "Удалить привязку к документу".
template <typename TSelf> TNode DocRow()
{
    using Self = TSelf;
    return Row(QStringLiteral("Документ-основание"),
        {
            Custom(ORMEL_MEMBER(DocsEdit)).WithStretch(1),
            Button(ORMEL_MEMBER(DocChooseBtn), QStringLiteral("...")).WithHint(QStringLiteral("Привязать документ")),
            Button(ORMEL_MEMBER(DocDeleteBtn), QStringLiteral("X")).WithHint(QStringLiteral("Удалить привязку к документу")),
        });
}

} // namespace

// -- the record and its basis document ----------------------------------------------------------------

TRecordDocDialog::TRecordDocDialog(const TDialogDecl& ADecl, QWidget* AParent)
    : TDialogForm(ADecl, AParent)
{
}

// Takes the record from the arguments and its surroundings from the current dialog context. AFlag
// does not affect the setup; it is handed back as the result.
bool TRecordDocDialog::InitRecord(
    QString ACaption, int AReestr, int, int, int, int AState, int, bool AFlag, QString, QString, QString, db::TDataSet* ADataSet)
{
    const services::TDetailsDialogContext& c = services::CurrentDetailsDialog();
    FCDS = ADataSet;
    FReestr = AReestr;
    FMode = AState;
    FLinks = c.Links;
    FInitDocID = c.InitDocID;
    FCard = c.Card;
    // Documents given by the context win over the card's own detail; with neither, FDocs stays
    // null and DirectionWorkName falls back to the saved row.
    FDocs = c.Docs ? c.Docs : (FCard ? FCard->Detail(QStringLiteral("Docs")) : nullptr);
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    DS->SetDataSet(FCDS);
    // Links are opened by the record's ID only if the caller has not opened them already, and not
    // for an empty data set, which has no ID to filter by.
    if (FLinks && !FLinks->Active() && !IsDataSetEmpty(FCDS))
        services::OpenDataSetWithParam(FLinks, Variant(int32_t(IntOf(FCDS, "ID"))), QStringLiteral("Key_ID"), true);
    // AfterInit goes before the button refresh because a derived dialog may switch to viewing
    // there, as TArhFrm does when the right to archive is lacking.
    AfterInit();
    RefreshDocText();
    RefreshDocButtons();
    return AFlag;
}

// Builds the text from the row's own number and date fields, for example "№ 12 от 05.03.2024", or
// just "№ 12" without a date. A document ID of 0 clears the editor.
void TRecordDocDialog::RefreshDocText()
{
    const TDocFields f = DocFields();
    if (IntOf(FCDS, f.ID) == 0) {
        DocsEdit->clear();
        return;
    }
    QString t = QStringLiteral("№ ") + TextOf(FCDS, f.Number);
    const Variant d = ValueOf(FCDS, f.Date);
    if (!d.IsEmptyOrNull())
        t += QStringLiteral(" от ") + DayText(d);
    DocsEdit->setText(t.trimmed());
}

void TRecordDocDialog::RefreshDocButtons()
{
    const bool hasLinks = FLinks && FLinks->Active() && !FLinks->IsEmpty();
    const bool hasDoc = IntOf(FCDS, DocFields().ID) != 0;
    // Viewing still leaves the button enabled when there are links or a document to look at;
    // removing the link below needs edit mode and a document.
    DocChooseBtn->setEnabled(!ViewMode() || hasLinks || hasDoc);
    DocDeleteBtn->setEnabled(!ViewMode() && hasDoc);
}

// One handler serves choosing and viewing: a.Choose is false in view mode, and AfterDocChosen is
// then skipped. The record's data set is passed as both owner and master, and DocFields tells
// which columns receive the link.
void TRecordDocDialog::DocChooseBtnClick()
{
    const TDocFields f = DocFields();
    services::TChooseDocument a;
    a.EditMode = FMode;
    a.Owner = FCDS;
    a.Master = FCDS;
    a.Docs = FDocs;
    a.Reestr = FReestr;
    a.Choose = !ViewMode();
    a.InitID = FInitDocID;
    a.IDField = QString::fromLatin1(f.ID);
    a.NumberField = QString::fromLatin1(f.Number);
    a.DateField = QString::fromLatin1(f.Date);
    a.Links = FLinks;
    a.LinkKeyField = QStringLiteral("Key_ID");
    a.LinkGenerator = QString::fromLatin1(f.LinkTable);
    a.ForKeyID = IntOf(FCDS, "ID");
    // With a card the choice goes through the card's own service; a result of 0 means that no
    // document was chosen.
    const int id = FCard ? services::ChooseCardDocument(*FCard, a) : services::ChooseDocument(a);
    // SprChoice() holds the outcome of the latest choice, so its date has to be read before
    // another chooser runs.
    if (id != 0 && !ViewMode())
        AfterDocChosen(id, services::SprChoice().Other);
    // The refresh runs even when nothing was chosen, so the text and buttons always follow what
    // the row holds now.
    RefreshDocText();
    RefreshDocButtons();
}

void TRecordDocDialog::DocDeleteBtnClick()
{
    const TDocFields f = DocFields();
    services::ClearDocLink(FCDS, QString::fromLatin1(f.ID), QString::fromLatin1(f.Number), QString::fromLatin1(f.Date));
    RefreshDocText();
    RefreshDocButtons();
}

// -- inclusion ------------------------------------------------------------------------------------------

const TDialogDecl& TCreateFrm::Declaration()
{
    using Self = TCreateFrm;
    // Built once, on the first call, and shared by later instances of the dialog, so nothing that
    // depends on a record may go in here.
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Сведения о включении");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 460;
        c.Body = {
            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Дата включения")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(CreateReasonDBLEdit), "SpCreateReason_ID", QStringLiteral("Причина включения"))
                .List("SpCreateReasonCDS"),
            DocRow<Self>(),
        };
        return c;
    }();
    return d;
}

TCreateFrm::TCreateFrm(QWidget* AParent)
    : TRecordDocDialog(Declaration(), AParent)
{
    setObjectName(QStringLiteral("CreateFrm"));
    // BuildForm fills the members named in the declaration, so the editors and buttons may be
    // touched only after it.
    BuildForm();
    DocsEdit->setReadOnly(true);
    QObject::connect(DocChooseBtn, &QPushButton::clicked, this, [this] { DocChooseBtnClick(); });
    QObject::connect(DocDeleteBtn, &QPushButton::clicked, this, [this] { DocDeleteBtnClick(); });
}

void TCreateFrm::AfterInit()
{
    // a subject is formed, not included
    if (services::IsReestrInItem(FReestr, QStringLiteral("sUrFiz")))
        setWindowTitle(QStringLiteral("Сведения об образовании"));
    BegDatDBEdit->SetReadOnly(ViewMode());
    CreateReasonDBLEdit->SetReadOnly(ViewMode());
    OkBtn->setEnabled(!ViewMode());
}

// An empty inclusion date takes the document's date without a question, and one on the same day is
// left alone. With 01.02.2024 entered and a document of 05.02.2024, the user is asked, and only
// "Да" replaces the date.
void TCreateFrm::AfterDocChosen(int, const Variant& ADate)
{
    if (ADate.IsEmptyOrNull())
        return;
    const Variant beg = ValueOf(FCDS, "BegDat");
    if (beg.IsEmptyOrNull())
        Put(FCDS, "BegDat", ADate);
    else if (!SameDay(beg, ADate)
        && services::AskButtons(
               QStringLiteral("Изменить дату включения на ") + DayText(ADate) + QStringLiteral(" (дата документа-основания)?"), 3,
               kYesNo, 1)
            == 1)
        Put(FCDS, "BegDat", ADate);
}

bool TCreateFrm::OkBtnClick()
{
    if (ViewMode())
        return true;
    const int state = IntOf(FCDS, "SpState_ID");
    // The conditions run from left to right, so the user is asked only if the state is none of the
    // three, there is no exclusion date and the right to set state 2 is there. Declining still
    // lets the dialog finish.
    if (state != 2 && state != 3 && state != 21 && ValueOf(FCDS, "EndDat").IsEmptyOrNull()
        && services::CheckStateChangeRight(FCDS, FReestr, 2, false)
        && services::AskButtons(QStringLiteral("Изменить состояние объекта на \"АКТУАЛЬНЫЙ\"?"), 3, kYesNo, 1) == 1)
        Put(FCDS, "SpState_ID", Variant(int32_t(2)));
    return true;
}

// -- exclusion ------------------------------------------------------------------------------------------

const TDialogDecl& TArhFrm::Declaration()
{
    using Self = TArhFrm;
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Сведения об исключении");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 460;
        c.Body = {
            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Дата исключения")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(ArhReasonDBLEdit), "SpArhReason_ID", QStringLiteral("Причина исключения")).List("SpArhReasonCDS"),
            DocRow<Self>(),
            Row(QString(),
                {
                    Button(ORMEL_MEMBER(ArhIncludedObjBtn), QStringLiteral("Исключить объекты")).WithStretch(1),
                    Button(ORMEL_MEMBER(IncludedObjSpisBtn), QStringLiteral("...")).WithHint(QStringLiteral("Список объектов")),
                }),
        };
        return c;
    }();
    return d;
}

TArhFrm::TArhFrm(QWidget* AParent)
    : TRecordDocDialog(Declaration(), AParent)
{
    setObjectName(QStringLiteral("ArhFrm"));
    BuildForm();
    DocsEdit->setReadOnly(true);
    QObject::connect(DocChooseBtn, &QPushButton::clicked, this, [this] { DocChooseBtnClick(); });
    QObject::connect(DocDeleteBtn, &QPushButton::clicked, this, [this] { DocDeleteBtnClick(); });
    QObject::connect(ArhIncludedObjBtn, &QPushButton::clicked, this, [this] { ArhIncludedObjBtnClick(); });
    QObject::connect(IncludedObjSpisBtn, &QPushButton::clicked, this, [this] { IncludedObjSpisBtnClick(); });
}

// Works out the exclusion date from the document's date. The time is cut off first, so a day value
// of 45000.6 becomes 45000. For the one direction named below, the day before is offered, 44999;
// an unknown or empty direction gives 45000.
Variant TArhFrm::ProposedEndDat(const Variant& ADocDate, const QString& ADirectionWorkName)
{
    if (ADocDate.IsEmptyOrNull())
        return Variant::Null();
    const TDateTime d(std::floor(ADocDate.AsDateTime().Value()));
    if (ADirectionWorkName.trimmed().toUpper() == QLatin1String("LEGALREGOWNERNOTMUNSHARE"))
        return Variant(TDateTime(d.Value() - 1));
    return Variant(d);
}

void TArhFrm::AfterInit()
{
    // an object the user may not archive is only shown
    if (IntOf(FCDS, "SpState_ID") != 3 && !services::CheckStateChangeRight(FCDS, FReestr, 3, false))
        FMode = 1;
    EndDatDBEdit->SetReadOnly(ViewMode());
    ArhReasonDBLEdit->SetReadOnly(ViewMode());
    OkBtn->setEnabled(!ViewMode());
    CountIncluded();
}

// Recounts the included objects and sets both buttons from the result, so it is called again after
// anything that may change their number. A record without an ID, a register outside sAppartTable
// and a failed query all give 0, which hides the buttons.
void TArhFrm::CountIncluded()
{
    FIncluded = 0;
    const int id = IntOf(FCDS, "ID");
    if (id != 0 && services::IsReestrInItem(FReestr, QStringLiteral("sAppartTable"))) {
        try {
            FIncluded = services::GetSQLInt(
                QStringLiteral("select Count(*) as Cnt from Appart m where ") + services::GetIncludedObjWhere(id));
        } catch (const std::exception&) {
            FIncluded = 0;
        }
    }
    ArhIncludedObjBtn->setText(QStringLiteral("Исключить объекты (") + QString::number(FIncluded) + QStringLiteral(")"));
    // The record's own register decides the hint; the register the dialog was opened with is used
    // only when the row has none.
    const int r = IntOf(FCDS, "SpReestr_ID") != 0 ? IntOf(FCDS, "SpReestr_ID") : FReestr;
    ArhIncludedObjBtn->setToolTip(r == 1 ? QStringLiteral("Исключить комнаты данного помещения")
            : r == 9 ? QStringLiteral("Исключить объекты данного имущественного комплекса")
            : r == 61 ? QStringLiteral("Исключить помещения/комнаты данного здания")
                      : QStringLiteral("Исключить объекты, входящие в состав данного объекта"));
    ArhIncludedObjBtn->setVisible(FIncluded > 0);
    IncludedObjSpisBtn->setVisible(FIncluded > 0);
    ArhIncludedObjBtn->setEnabled(!ViewMode());
}

void TArhFrm::AfterDocChosen(int ADocID, const Variant& ADate)
{
    const Variant proposed = ProposedEndDat(ADate, DirectionWorkName(FDocs, ADocID));
    if (proposed.IsEmptyOrNull())
        return;
    // True when ProposedEndDat moved the date back, so that the question can say why it differs
    // from the document's. For a document of 15.03.2024 and a proposal of 14.03.2024, it names the
    // previous day.
    const bool dayBefore = !SameDay(proposed, ADate);
    const Variant end = ValueOf(FCDS, "EndDat");
    if (end.IsEmptyOrNull())
        Put(FCDS, "EndDat", proposed);
    else if (!SameDay(end, proposed)
        && services::AskButtons(QStringLiteral("Изменить дату исключения на ") + DayText(proposed)
                   + (dayBefore ? QStringLiteral(" (предыдущий день даты документа-основания)?")
                                : QStringLiteral(" (дата документа-основания)?")),
               3, kYesNo, 1)
            == 1)
        Put(FCDS, "EndDat", proposed);
}

// Returns true when exclusion may go on. Without an exclusion date there is nothing to check. An
// object both in the treasury and off balance has to pass the two checks one after the other.
bool TArhFrm::CheckArhKazna()
{
    if (ValueOf(FCDS, "EndDat").IsEmptyOrNull())
        return true;
    const bool withBuh = services::ReadConstValue(QStringLiteral("WithBuh")) == QLatin1String("Y");
    const QStringList buttons {QStringLiteral("Продолжить"), QStringLiteral("Отмена")};
    // Returns true when the operation must stop. With the WithBuh constant at "Y" the user gets
    // only a warning; otherwise "Продолжить", the first button, lets the operation go on.
    auto refuse = [&](const QString& AForbidden, const QString& AAsk) {
        if (withBuh) {
            services::ShowWarning(AForbidden);
            return true;
        }
        return services::AskButtons(AAsk, 2, buttons, 2) != 1;
    };
    if (IsInKazna(FCDS)
        && refuse(QStringLiteral("Объект находится в казне.\r\nОперация запрещена!\r\n\r\nИсключите объект из казны и "
                                 "попробуйте снова"),
            QStringLiteral("Объект находится в казне. Требуется исключение объекта из казны")))
        return false;
    if (IsInZabalans(FCDS)
        && refuse(QStringLiteral("Объект находится на забалансовом учете.\r\nОперация запрещена!\r\n\r\nСнимите объект с "
                                 "забалансового учета и попробуйте снова."),
            QStringLiteral("Объект находится на забалансовом учете. Требуется снятие объекта с забалансового учета.")))
        return false;
    return true;
}

// Returns false only when the user agreed to archive and the check then refused. A state other
// than 2 or 21, a missing right or a "Нет" all return true and leave the state as it is.
bool TArhFrm::OfferArchiveState(const QString& AWhose)
{
    const int state = IntOf(FCDS, "SpState_ID");
    if ((state != 2 && state != 21) || !services::CheckStateChangeRight(FCDS, FReestr, 3, false))
        return true;
    if (services::AskButtons(
            QStringLiteral("Изменить состояние ") + AWhose + QStringLiteral("объекта на \"Архивный\"?"), 3, kYesNo, 1)
        != 1)
        return true;
    // Subjects and objects have separate checks, run only after consent and before the state is
    // written, so a refusal leaves the row's state unchanged.
    const bool allowed = services::IsReestrInItem(FReestr, QStringLiteral("sUrFiz")) ? services::CheckUrFizCanArchive(FCDS)
                                                                                     : services::CheckObjArhActualDogs(FCDS);
    if (!allowed)
        return false;
    Put(FCDS, "SpState_ID", Variant(int32_t(3)));
    return true;
}

bool TArhFrm::OkBtnClick()
{
    if (ViewMode())
        return true;
    if (!CheckArhKazna())
        return false;
    // a refused archive check keeps the state; the dates stay as entered
    OfferArchiveState(QString());
    return true;
}

// The order matters: required fields, treasury checks and the current object's state come first,
// then the card is saved, and only then are the included objects sent. A failure at one of these
// steps returns before the included objects are touched.
void TArhFrm::ArhIncludedObjBtnClick()
{
    if (ViewMode())
        return;
    // For fields whose name ends in "_ID", 0 counts as missing too, so SpArhReason_ID = 0 is
    // refused just like an empty value. The focus moves to the given control only if it is
    // enabled.
    auto require = [&](const char* AField, const QString& AText, QWidget* AFocus) {
        if (!ValueOf(FCDS, AField).IsEmptyOrNull()
            && !(QString::fromLatin1(AField).endsWith(QLatin1String("_ID")) && ValueOf(FCDS, AField).AsInteger() == 0))
            return true;
        services::ShowError(AText);
        if (AFocus && AFocus->isEnabled())
            AFocus->setFocus();
        return false;
    };
    if (!require("EndDat", QStringLiteral("Дата исключения обязательно должна быть указана!"), EndDatDBEdit)
        || !require("SpArhReason_ID", QStringLiteral("Причина исключения обязательно должна быть указана!"), ArhReasonDBLEdit)
        || !require("DocsOUT_ID", QStringLiteral("Документ-основание обязательно должен быть указан!"), DocChooseBtn))
        return;
    // Here a refused archive check stops the operation, whereas OkBtnClick ignores that result.
    if (!CheckArhKazna() || !OfferArchiveState(QStringLiteral("текущего ")))
        return;
    // the server archives the included objects from the saved record
    if (FCard && FCard->HasUnsavedChanges()) {
        if (services::AskButtons(QStringLiteral("Карточка содержит несохраненные изменения!\rСохранить изменения?"), 3,
                {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
            != 1)
            return;
        // a refused save has told the user why
        try {
            if (!FCard->Save())
                return;
        } catch (const std::exception&) {
            return;
        }
    }
    services::SendIncludedObjToArh(IntOf(FCDS, "ID"));
    CountIncluded();
    accept();
}

void TArhFrm::IncludedObjSpisBtnClick()
{
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    services::ShowAppartSpis(item, 0, false, services::GetIncludedObjWhere(IntOf(FCDS, "ID")), QString());
    // The list may have been used to change the objects, so the count and the buttons are brought
    // up to date.
    CountIncluded();
}

// -- the database section -------------------------------------------------------------------------------

const TDialogDecl& TBaseFrm::Declaration()
{
    using Self = TBaseFrm;
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Изменение принадлежности объекта к базе данных");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 420;
        c.Body = {
            Field(ORMEL_MEMBER(BaseDBLEdit), "SpBase_ID", QStringLiteral("БАЗА ДАННЫХ")).List("SpBaseCDS"),
        };
        return c;
    }();
    return d;
}

TBaseFrm::TBaseFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("BaseFrm"));
    BuildForm();
}

bool TBaseFrm::Init(
    QString ACaption, int AReestr, int, int, int, int AState, int, bool, QString, QString, QString, db::TDataSet* ADataSet)
{
    FCDS = ADataSet;
    FReestr = AReestr;
    FMode = AState;
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    DS->SetDataSet(FCDS);
    // The section is remembered before the user can edit it, as the editor writes to the same row
    // that OkBtnClick compares later.
    FOldBase_ID = IntOf(FCDS, "SpBase_ID");
    // The right is checked only if the caller asked for more than viewing; lacking it downgrades
    // the dialog to viewing instead of refusing to open.
    if (FMode != 1 && FMode != 7 && !services::CheckReestrOperRight(FCDS, FReestr, FMode, 200, false, false))
        FMode = 1;
    const bool view = FMode == 1 || FMode == 7;
    BaseDBLEdit->SetReadOnly(view);
    OkBtn->setEnabled(!view);
    return true;
}

bool TBaseFrm::OkBtnClick()
{
    // An unchanged section passes without a check. After a change the row already holds the new
    // section, so the right is tested against that one, and a refusal returns false with the
    // choice still in the row.
    if (IntOf(FCDS, "SpBase_ID") == FOldBase_ID || services::CheckReestrOperRight(FCDS, FReestr, 1, -1, false, false))
        return true;
    services::ShowWarning(
        QStringLiteral("У Вас нет прав на работу с объектами, принадлежащим к указанной базе данных.\rОперация запрещена!"));
    return false;
}

} // namespace ormel::client::details
