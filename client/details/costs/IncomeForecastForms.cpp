/*
 * Shows income forecasts in two windows: a list filtered by year and a modal card for a single
 * forecast. The list works on the shared IncomeForecastCDS set and passes it to the card, which
 * edits a clone of its own and, after a successful save, refreshes the list and moves it to the
 * saved row. Both load rows through OpenForecasts, which adds a condition to the register's
 * statement. The card's Init has to run before it is shown, and its buttons call Init again to
 * switch modes. Sums are either calculated by the server or typed by hand, and the IsManual field
 * tells which.
 */
#include "client/details/costs/IncomeForecastForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/checks/EditorHelpers.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TIncomeForecastingSpisFrm, &TIncomeForecastingSpisFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

// Register number passed to the rights checks, the card's setup, the grid export and the reports
// window.
constexpr int kReestr = 301;
// The same number fetches the stored statement in OpenForecasts and goes into every RefreshDataSet
// call here, so both have to change together.
constexpr int kQueryKind = 27;

int CurrentYear()
{
    return QDate::currentDate().year();
}

// A null field reads as 0.0, so the threshold checks on Summa treat an empty sum like a zero one.
double FloatOf(db::TDataSet* ADataSet, const char* AField)
{
    const db::TField& f = ADataSet->FieldByName(QString::fromLatin1(AField));
    return f.IsNull() ? 0.0 : f.AsFloat();
}

// The forecasts' own query with a condition of the code's (years and keys are numbers it formats).
bool OpenForecasts(db::TDataSet* ADataSet, const QString& ACondition)
{
    QString sql;
    try {
        sql = services::GetSysQuery(kQueryKind).EtalonSQL;
    } catch (const std::exception&) {
    }
    // A failed or blank lookup of the stored statement is not fatal: the text already set in the
    // data set then serves as the base.
    if (sql.trimmed().isEmpty())
        sql = services::GetDataSetSQLText(ADataSet);
    // a condition always, so the guard that keeps an unfiltered list empty goes
    sql = services::AddWhereToSQL(ACondition.isEmpty() ? QStringLiteral("1=1") : ACondition, sql);
    // The statement and its parameter are replaced while the set is closed; the refresh at the end
    // loads the rows and gives the result.
    ADataSet->Close();
    services::SetDataSetSQL(ADataSet, sql);
    // Statements without a Parent parameter are normal, so a missing one is skipped. Where it
    // exists it has to be given a value before the set opens.
    if (auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet))
        if (db::TParam* p = c->Params().FindParam(QStringLiteral("Parent")))
            p->SetValue(Variant(int32_t(0)));
    return services::RefreshDataSet(ADataSet, false, kQueryKind, false, 0);
}

// The right depends on the kind of income. A kind not chosen yet (0) is passed as -1, the same
// value the list uses when it asks about adding in general. The perRecord result is not needed
// here.
bool KindRight(db::TDataSet* ADataSet, int AKindID)
{
    bool perRecord = false;
    return services::CheckUserRights(
        ADataSet, kReestr, 2, QStringLiteral("IncomeForecast"), AKindID > 0 ? AKindID : -1, false, perRecord, false);
}

// The confirmation of a calculation: the three sums under the card's captions and the calculation's text.
bool ConfirmCalcWindow(
    QWidget* AParent, const QStringList& ACaptions, double ASumma, double ASumma1, double ASumma2, const QString& AText)
{
    // The dialog lives on the stack and owns its child widgets, so they go with it on return.
    QDialog d(AParent);
    d.setObjectName(QStringLiteral("ConfirmCalcFrm"));
    d.setWindowTitle(QStringLiteral("Подтверждение расчета"));
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    const double sums[] = {ASumma, ASumma1, ASumma2};
    for (int i = 0; i < 3; ++i) {
        // Sums are shown with two decimals in the default locale, and the text can be selected for
        // copying. A caption list shorter than three gives empty captions, since
        // QStringList::value returns an empty string past the end.
        auto* l = new QLabel(QLocale().toString(sums[i], 'f', 2), &d);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(ACaptions.value(i), l);
    }
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Текст формулы расчета"), &d));
    auto* text = new QPlainTextEdit(AText, &d);
    text->setReadOnly(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(&d);
    buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(buttons);
    // Closing the window or pressing Esc counts as a rejection, so the calculation is applied only
    // on an explicit confirmation.
    return d.exec() == QDialog::Accepted;
}

} // namespace

// Builds the year choices: entry 0 for all years, then the stored range stretched to include the
// current year, plus one year on each side. With 2019 to 2022 stored and 2024 current, this gives
// 2018 to 2025. A bound of 0 means no data, so an empty table in 2024 gives 2023 to 2025.
std::vector<std::pair<int, QString>> IncomeForecastYears(int AMinYear, int AMaxYear, int ACurrentYear)
{
    std::vector<std::pair<int, QString>> r {{0, QStringLiteral("<Все>")}};
    const int from = AMinYear > 0 ? std::min(AMinYear, ACurrentYear) : ACurrentYear;
    const int to = AMaxYear > 0 ? std::max(AMaxYear, ACurrentYear) : ACurrentYear;
    for (int y = from - 1; y <= to + 1; ++y)
        r.emplace_back(y, QString::number(y));
    return r;
}

// Parses a comma-separated list of keys and drops whatever is not an integer: "3, 7,,x,12" gives
// 3, 7, 12. Order and duplicates are kept, and a number too large for int is dropped as well,
// because toInt reports failure for it.
std::vector<int> KoefIDList(const QString& AText)
{
    std::vector<int> r;
    for (const QString& part : AText.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            r.push_back(id);
    }
    return r;
}

// The offset counts years from the forecast's own: 2025 with offset 1 gives "Сумма за 2026г.".
// Without a year the caption stays relative, so year 0 with offset 2 gives "Сумма за год+2".
QString IncomeSumCaption(int AYear, int AOffset)
{
    if (AYear <= 0)
        return AOffset == 0 ? QStringLiteral("Сумма за год") : QStringLiteral("Сумма за год+%1").arg(AOffset);
    return QStringLiteral("Сумма за %1г.").arg(AYear + AOffset);
}

// ---------------------------------------------------------------------------------------------------------------------

const TCardDecl& TIncomeForecastingCardFrm::Declaration()
{
    using Self = TIncomeForecastingCardFrm;
    // Built once on the first call and shared by later cards, so nothing in it may depend on a
    // particular card or its record.
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_прогноза_поступления_доходов");
        c.MinWidth = 820;
        c.MinHeight = 560;
        c.MainTable = QStringLiteral("IncomeForecast");
        c.Buttons.Exit = QStringLiteral("Закрыть");
        // The three sum captions are tied to label members because their text is rewritten
        // whenever the year changes. IsManual is read-only for the user: only the code sets it,
        // when a sum is typed or a calculation is applied.
        c.MainTab = {
            Panel(ORMEL_MEMBER(MainPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(IDEdit), "ID", QStringLiteral("Код карточки")).ReadOnly(),
                    Field(ORMEL_MEMBER(YearEdit), "Year", QStringLiteral("Период (год)")).OfKind(ui::TValueKind::vkInteger),
                    Row(QStringLiteral("КБК"),
                        {
                            Field(ORMEL_MEMBER(SpIncomeForecastEdit), "SpIncomeForecast_ID")
                                .List("SpIncomeForecastCDS", "KBK")
                                .WithStretch(1),
                            Button(ORMEL_MEMBER(SpBtn), QStringLiteral("...")).WithHint(QStringLiteral("Классификатор КБК")),
                        }),
                    Field(ORMEL_MEMBER(SpNameEdit), "SpName", QStringLiteral("Вид дохода")).ReadOnly(),
                    Row(QStringLiteral("Сумма"),
                        {
                            Field(ORMEL_MEMBER(SummaEdit), "Summa").OfKind(ui::TValueKind::vkCurrency),
                            Button(ORMEL_MEMBER(CalcBtn), QStringLiteral("Рассчитать")),
                            Stretch(),
                        })
                        .CaptionAs(ORMEL_MEMBER(SummaLbl)),
                    Field(ORMEL_MEMBER(SummaNextEdit), "SummaNext", QStringLiteral("Сумма + 1"))
                        .OfKind(ui::TValueKind::vkCurrency)
                        .CaptionAs(ORMEL_MEMBER(SummaNextLbl)),
                    Field(ORMEL_MEMBER(SummaNextNextEdit), "SummaNextNext", QStringLiteral("Сумма + 2"))
                        .OfKind(ui::TValueKind::vkCurrency)
                        .CaptionAs(ORMEL_MEMBER(SummaNextNextLbl)),
                    Field(ORMEL_MEMBER(IsManualCB), "IsManual", QStringLiteral("Ручной ввод"))
                        .OfKind(ui::TValueKind::vkFlag)
                        .ReadOnly(),
                    Field(ORMEL_MEMBER(TextSumEdit), "TextSum", QStringLiteral("Текст формулы расчета"))
                        .OfKind(ui::TValueKind::vkMemo),
                    Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
                    Row(QStringLiteral("Добавлена"),
                        {
                            Field(ORMEL_MEMBER(AddDatEdit), "AddDat").OfKind(ui::TValueKind::vkDate).ReadOnly(),
                            Field(ORMEL_MEMBER(AddUserEdit), "AddUser").ReadOnly().WithStretch(1),
                        }),
                    Row(QStringLiteral("Изменена"),
                        {
                            Field(ORMEL_MEMBER(ChangeDatEdit), "ChangeDat").OfKind(ui::TValueKind::vkDate).ReadOnly(),
                            Field(ORMEL_MEMBER(ChangeUserEdit), "ChangeUser").ReadOnly().WithStretch(1),
                        }),
                }),
            Group(ORMEL_MEMBER(KoefPanel), QStringLiteral("Коэффициенты"), TLayout::Vertical,
                {
                    Button(ORMEL_MEMBER(KoefBtn), QStringLiteral("Коэффициенты")),
                    Custom(ORMEL_MEMBER(KoefGrid)),
                }),
        };
        return c;
    }();
    return d;
}

TIncomeForecastingCardFrm::TIncomeForecastingCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    // The editors, buttons and grid used below come from the declaration, so the form has to be
    // built before they are wired.
    BuildForm();
    setObjectName(QStringLiteral("IncomeForecastingCardFrm"));
    Generator = QStringLiteral("IncomeForecast");
    AddAsBtn->hide();
    // The coefficients are kept in an in-memory table that GetKoefList fills. The field
    // definitions must precede CreateDataSet, and labels and visibility can be set only after it,
    // once the fields exist.
    KCDS = std::make_unique<TOrmelClientDataSet>();
    KCDS->SetName(QStringLiteral("KCDS"));
    KCDS->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    KCDS->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 256);
    KCDS->FieldDefs().Add(QStringLiteral("Val"), TFieldType::ftFloat);
    KCDS->CreateDataSet();
    KCDS->FieldByName(QStringLiteral("Name")).SetDisplayLabel(QStringLiteral("Наименование"));
    KCDS->FieldByName(QStringLiteral("Val")).SetDisplayLabel(QStringLiteral("Значение"));
    KCDS->FieldByName(QStringLiteral("ID")).SetVisible(false);
    ui::TOrmelGridDBTableView* kv = KoefGrid->ActiveView();
    // The grid only displays values. They are changed in the reference window, which a double
    // click or the button opens through KoefBtnClick.
    kv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kv->SetDataSet(KCDS.get());
    QObject::connect(kv, &QAbstractItemView::doubleClicked, this, [this] { KoefBtnClick(); });
    QObject::connect(KoefBtn, &QPushButton::clicked, this, [this] { KoefBtnClick(); });
    QObject::connect(CalcBtn, &QPushButton::clicked, this, [this] { CalcBtnClick(); });
    QObject::connect(SpBtn, &QPushButton::clicked, this, [this] {
        if (!SpBtn->isEnabled() || !CDS)
            return;
        db::TDataSet& sp = services::RefBookDataSet(QStringLiteral("SpIncomeForecastCDS"));
        // The old kind is remembered so that picking the same one again does nothing; otherwise
        // CanChangeKind could offer to clear the sums for no reason.
        const int before = IntOf(CDS, "SpIncomeForecast_ID");
        if (!services::ShowSpr(&sp, QStringLiteral("SpIncomeForecast"), QStringLiteral("Классификатор КБК прогнозов поступлений"),
                true, this, nullptr))
            return;
        const int chosen = services::SprChoice().ID;
        // The cheap tests come first because CanChangeKind may show messages and clear the sums.
        // It is asked before the field is written, so a refusal leaves the old kind in place.
        if (chosen == before || chosen <= 0 || !CanChangeKind(chosen))
            return;
        services::SetFieldValueQuiet(CDS, QStringLiteral("SpIncomeForecast_ID"), Variant(int32_t(chosen)), false);
        GetKoefList(true);
        EnableControls();
    });
    // An empty year passes here so that the user can leave the field; Save refuses a record whose
    // year is 0.
    YearEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValue.IsEmptyOrNull() && !YearAccepted(AValue.AsInteger()))
            services::RejectEditValue(YearEdit, QString(), AValid, AError);
    };
    // A kind equal to the stored one skips the check, so leaving the editor unchanged brings no
    // question. Clearing the kind is also let through, and Save then insists on one.
    SpIncomeForecastEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const int kind = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
        if (kind != IntOf(CDS, "SpIncomeForecast_ID") && kind > 0 && !CanChangeKind(kind))
            services::RejectEditValue(SpIncomeForecastEdit, QString(), AValid, AError);
    };
    // The validators of the three sums never reject anything. They serve as a signal that a sum
    // was typed, which turns the card into a manual one.
    for (ui::TOrmelDataEditor* e : {SummaEdit, SummaNextEdit, SummaNextNextEdit})
        e->OnValidate = [this](QObject*, Variant&, QString&, bool&) { SumTyped(); };
    FKoefDS = std::make_unique<db::TDataSource>();
}

TIncomeForecastingCardFrm::~TIncomeForecastingCardFrm()
{
    if (FCopy && FCopy->Active()) {
        // what was not applied goes with the card
        try {
            // An exception escaping a destructor ends the program, so a failed cancel is swallowed
            // and the copy is still released below.
            FCopy->CancelUpdates();
        } catch (const std::exception&) {
        }
    }
    if (FCopy) {
        // The binding is undone and the pointer cleared before the copy is released, so neither is
        // left referring to a set that is gone.
        DS->SetDataSet(nullptr);
        CDS = nullptr;
        services::FreeCDS(FCopy);
    }
}

QString TIncomeForecastingCardFrm::CardCaption() const
{
    return QStringLiteral("Карточка прогноза поступления доходов");
}

// Opens the card, or switches an open one to another mode: 1 views, 2 edits, 3 adds, and 7 views
// with editing ruled out. A false result means that there is nothing to show, and the list's
// OpenCard then skips ShowModal.
bool TIncomeForecastingCardFrm::Init(int ACardID, int AYear, int AMode, db::TDataSet* AOutDataSet)
{
    CardMode = AMode;
    OutDataSet = AOutDataSet;
    CardYear = AYear;
    // The clone is made once and reused by later Init calls, which lets the editors stay bound to
    // it. It keeps the card's edits away from the rows the list is showing.
    if (!FCopy) {
        FCopy = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(
                0, &services::Services().DataSets().ClientDataSet(QStringLiteral("IncomeForecastCDS")), FCopy.get(), true, false))
            return false;
    }
    // A new card looks for key 0, so the copy is opened for its fields and an empty result is
    // expected in mode 3.
    const int id = AMode == 3 ? 0 : ACardID;
    // the same record in another mode keeps its rows (the editors stay bound to them)
    const bool same = FCopy->Active() && (AMode == 3 || (!FCopy->IsEmpty() && IntOf(FCopy.get(), "ID") == id));
    // Switching card 15 from view to edit finds key 15 already loaded and skips the query. Another
    // key, or an emptied copy, is read again. In mode 3 an active copy is kept whatever row it
    // holds.
    if (!same && !OpenForecasts(FCopy.get(), QStringLiteral("M.ID=") + QString::number(id)))
        return false;
    // Outside mode 3 an empty result means that the record no longer exists or was never saved, so
    // the window closes instead of showing blank fields.
    if (AMode != 3 && FCopy->IsEmpty()) {
        close();
        return false;
    }
    CardID = id;
    TCardInit init;
    init.CDS = FCopy.get();
    init.Reestr = kReestr;
    // Mode 7 is handed on as plain viewing with editing switched off; EnableControls then keeps
    // Edit, Add and Delete disabled as well.
    init.Mode = AMode == 7 ? 1 : AMode;
    init.CanEditCard = AMode != 7;
    return InitCard(init);
}

// Fills the defaults of a new record. The list passes its selected year, and 0 (all years) falls
// back to next year: in 2024 that gives 2025, while a list filtered by 2023 gives 2023.
void TIncomeForecastingCardFrm::InitNewRecord()
{
    const int year = CardYear < 1 ? CurrentYear() + 1 : CardYear;
    const int user = services::GetCurrentUserID();
    // Init set CardID to 0 for a new card. The key of the new row replaces it here, because
    // saving, refreshing the list and reopening all go by CardID.
    CardID = IntOf(CDS, "ID");
    CDS->FieldByName(QStringLiteral("Year")).SetAsInteger(year);
    CDS->FieldByName(QStringLiteral("AddUser_ID")).SetAsInteger(user);
    CDS->FieldByName(QStringLiteral("ChangeUser_ID")).SetAsInteger(user);
    // One moment is taken for both dates, so a new record has equal added and changed times.
    const Variant now(TDateTime::Now());
    CDS->FieldByName(QStringLiteral("AddDat")).SetValue(now);
    CDS->FieldByName(QStringLiteral("ChangeDat")).SetValue(now);
    CDS->FieldByName(QStringLiteral("IsManual")).SetAsBoolean(false);
}

void TIncomeForecastingCardFrm::AfterInit()
{
    // Forced, because a repeated Init for the same record finds the year and kind unchanged and
    // would otherwise keep the old coefficient rows.
    GetKoefList(true);
    SetSumCaptions();
    EnableControls();
}

void TIncomeForecastingCardFrm::AfterReInitCanCard(bool)
{
    // EnableControls raises FEnabling while it runs; the test keeps this hook from starting it
    // again from inside.
    if (!FEnabling)
        EnableControls();
}

// Captions follow the stored year: 2025 gives captions for 2025, 2026 and 2027. With no record or
// no year they fall back to the neutral "Сумма", "Сумма + 1" and "Сумма + 2".
void TIncomeForecastingCardFrm::SetSumCaptions()
{
    const int year = CDS && CDS->Active() && !CDS->IsEmpty() ? IntOf(CDS, "Year") : 0;
    QLabel* labels[] = {SummaLbl, SummaNextLbl, SummaNextNextLbl};
    for (int i = 0; i < 3; ++i)
        if (labels[i])
            labels[i]->setText(
                year > 0 ? IncomeSumCaption(year, i) : (i == 0 ? QStringLiteral("Сумма") : QStringLiteral("Сумма + %1").arg(i)));
}

void TIncomeForecastingCardFrm::EnableControls()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    FEnabling = true;
    const int kind = IntOf(CDS, "SpIncomeForecast_ID");
    // The right is read again on each call because it depends on the kind, which may have just
    // changed.
    FRight = KindRight(CDS, kind);
    const int mode = Mode();
    const bool view = mode == 1 || mode == 7 || !CanEditCard();
    // Year and kind may change only while no kind is chosen, or on a new card that has no sum yet.
    // A new card with a kind but an empty Summa still allows it; once a calculation fills Summa
    // both lock, because the sums belong to that pair.
    const bool first = kind == 0 || (CDS->FieldByName(QStringLiteral("Summa")).IsNull() && mode == 3);
    const bool manual
        = !CDS->FieldByName(QStringLiteral("IsManual")).IsNull() && CDS->FieldByName(QStringLiteral("IsManual")).AsBoolean();
    YearEdit->SetReadOnly(view || !first);
    SpIncomeForecastEdit->SetReadOnly(view || !(FRight && first));
    SpBtn->setEnabled(!view && FRight && first);
    for (ui::TOrmelDataEditor* e : {SummaEdit, SummaNextEdit, SummaNextNextEdit, PrimEdit})
        e->SetReadOnly(view);
    // The formula text can be edited only for manual sums; for a calculated forecast it stays as
    // the server returned it.
    TextSumEdit->SetReadOnly(view || !manual);
    CalcBtn->setEnabled(!view);
    SaveBtn->setEnabled(!view);
    CancelBtn->setEnabled(!view);
    // Edit, Add and Delete belong to viewing, while Save, Cancel and Calculate belong to editing,
    // so the two groups are never enabled together.
    EditBtn->setEnabled(view && FRight && CanEditCard());
    AddBtn->setEnabled(view && FRight && CanEditCard());
    DelBtn->setEnabled(view && FRight && CanEditCard());
    PrintBtn->setEnabled(view);
    KoefBtn->setEnabled(KCDS->Active() && !KCDS->IsEmpty());
    FEnabling = false;
}

// Returns the kinds that already have a forecast for the year. The card's own record is left out,
// or a saved card would clash with itself.
std::vector<int> TIncomeForecastingCardFrm::KindsUsed(int AYear)
{
    std::vector<int> r;
    // The set is created unopened because its parameters need values first; FillYears has no
    // parameters and reads its set straight away.
    auto t = services::CreateTempDataSet(
        QStringLiteral("select SpIncomeForecast_ID from IncomeForecast where Year = :Year and ID <> :ID"), true);
    t->Params().Add(QStringLiteral("Year")).SetValue(Variant(int32_t(AYear)));
    t->Params().Add(QStringLiteral("ID")).SetValue(Variant(int32_t(CDS ? IntOf(CDS, "ID") : 0)));
    t->Open();
    for (t->First(); !t->Eof(); t->Next())
        if (!t->Fields()[0]->IsNull())
            r.push_back(t->Fields()[0]->AsInteger());
    services::FreeCDS(t);
    return r;
}

// Runs inside the year editor's validation and enforces one forecast per kind and year. Until a
// kind is chosen there is nothing to clash with, so any year is accepted and CanChangeKind makes
// the check later.
bool TIncomeForecastingCardFrm::YearAccepted(int AYear)
{
    const int kind = CDS ? IntOf(CDS, "SpIncomeForecast_ID") : 0;
    if (kind > 0) {
        const std::vector<int> used = KindsUsed(AYear);
        if (std::find(used.begin(), used.end(), kind) != used.end()) {
            services::ShowInfo(QStringLiteral("Прогнозирование по указанному КБК (виду дохода) за ") + QString::number(AYear)
                + QStringLiteral(" год уже проведено!"));
            return false;
        }
    }
    // the captions and the coefficients follow the year at once
    QLabel* labels[] = {SummaLbl, SummaNextLbl, SummaNextNextLbl};
    // The record still holds the old year at this point, so the captions are built from the
    // entered value and not through SetSumCaptions.
    for (int i = 0; i < 3; ++i)
        labels[i]->setText(IncomeSumCaption(AYear, i));
    if (AYear != KoefYear) {
        KoefYear = 0; // forces the rebuild for the new year
        // Queued, because GetKoefList reads the year from the record, which receives the new value
        // only after validation returns; a direct call would rebuild the list for the old year. Qt
        // drops the pending call if the card is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                GetKoefList(false);
                EnableControls();
            },
            Qt::QueuedConnection);
    }
    return true;
}

// Decides whether the card may take another kind. The duplicate and rights checks come before the
// question about clearing, so a refusal at any step leaves the record untouched.
bool TIncomeForecastingCardFrm::CanChangeKind(int AKindID)
{
    const int year = IntOf(CDS, "Year");
    const std::vector<int> used = KindsUsed(year);
    if (std::find(used.begin(), used.end(), AKindID) != used.end()) {
        services::ShowInfo(QStringLiteral("Прогнозирование по указанному КБК (виду дохода) за ") + QString::number(year)
            + QStringLiteral(" год уже проведено!"));
        return false;
    }
    if (!KindRight(CDS, AKindID)) {
        services::ShowNoRightsMsg(true, QString());
        return false;
    }
    // A sum below 0.00001, including an empty one, counts as nothing to lose, so the question is
    // skipped. Otherwise agreeing clears the sums and the formula text, which were obtained for
    // the previous kind.
    if (std::fabs(FloatOf(CDS, "Summa")) >= 0.00001) {
        if (!services::AskYesNo(QStringLiteral("Информация по текущему расчету будет очищена!\r\n\r\n\r\nПродолжить?"),
                services::kIconAsk250, true))
            return false;
        // Fields can be written only in edit or insert state. A record already in either is left
        // as it is, so that Edit does not disturb a pending insert.
        if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
            CDS->Edit();
        for (const char* f : {"Summa", "SummaNext", "SummaNextNext", "TextSum"})
            CDS->FieldByName(QString::fromLatin1(f)).Clear();
        CDS->FieldByName(QStringLiteral("IsManual")).SetAsBoolean(false);
    }
    // Queued for the editor's path, where the new kind reaches the record only after validation.
    // After a choice through the button the list has already been rebuilt, so this unforced call
    // finds the same year and kind and returns at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            GetKoefList(false);
            EnableControls();
        },
        Qt::QueuedConnection);
    return true;
}

void TIncomeForecastingCardFrm::SumTyped()
{
    if (!CDS || !CDS->Active())
        return;
    const db::TField& m = CDS->FieldByName(QStringLiteral("IsManual"));
    // The flag is written only on the first typed sum. EnableControls then opens the formula text
    // for editing.
    if (m.IsNull() || !m.AsBoolean())
        services::SetFieldValueQuiet(CDS, QStringLiteral("IsManual"), Variant(true), false);
    EnableControls();
}

// Rebuilds the coefficient rows for the record's year and kind. KoefYear and KoefSpID remember the
// pair last loaded, and an unforced call with the same pair does nothing. Force it when the values
// themselves may have changed.
void TIncomeForecastingCardFrm::GetKoefList(bool AIsForced)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int year = IntOf(CDS, "Year"), kind = IntOf(CDS, "SpIncomeForecast_ID");
    if (!AIsForced && year == KoefYear && kind == KoefSpID)
        return;
    KoefYear = year;
    KoefSpID = kind;
    // The rows are deleted and built anew, so the current one is remembered by key and found again
    // at the end.
    const int current = KCDS->IsEmpty() ? 0 : IntOf(KCDS.get(), "ID");
    services::DeleteAllRecords(KCDS.get());
    // The kind's reference row lists its coefficients as text. Without a kind the text is empty
    // and so is the grid.
    const QString list = kind > 0 ? services::GetSprFieldValue(&services::RefBookDataSet(QStringLiteral("SpIncomeForecastCDS")),
                             Variant(int32_t(kind)), QStringLiteral("SpKoefList"))
                                        .AsString()
                                  : QString();
    // the reference's text is parsed into numbers, never put into the statement as it is
    const std::vector<int> ids = KoefIDList(list);
    // Year 0 of an unfilled record never reaches EncodeDate, and an empty key list never produces
    // "in ()", which is not valid SQL. In both cases the grid simply stays empty.
    if (year >= 1900 && year <= 2078 && !ids.empty()) {
        QStringList in;
        for (int id : ids)
            in << QString::number(id);
        // one value per coefficient even where the book holds two rows of the day
        auto t = services::CreateTempDataSet(
            QStringLiteral("select m.ID, m.Name, (select max(k.Val) from SpKoefK k where k.Sp_ID = m.ID "
                           "and k.BegDat = :D) as Val from SpKoef m where m.ID in (")
                + in.join(QLatin1Char(',')) + QStringLiteral(") order by m.ID"),
            true);
        // Values are taken for exactly 1 January of the forecast's year: for 2025 only rows whose
        // BegDat is 2025-01-01 count.
        t->Params().Add(QStringLiteral("D")).SetValue(Variant(TDateTime::EncodeDate(year, 1, 1)));
        t->Open();
        for (t->First(); !t->Eof(); t->Next()) {
            KCDS->Append();
            KCDS->FieldByName(QStringLiteral("ID")).SetValue(t->FieldByName(QStringLiteral("ID")).Value());
            KCDS->FieldByName(QStringLiteral("Name")).SetAsString(t->FieldByName(QStringLiteral("Name")).AsString());
            const db::TField& v = t->FieldByName(QStringLiteral("Val"));
            // A coefficient with no value for that day still gets its row, shown as 0, so the user
            // can see it and open it.
            KCDS->FieldByName(QStringLiteral("Val")).SetAsFloat(v.IsNull() ? 0.0 : v.AsFloat());
            KCDS->Post();
        }
        services::FreeCDS(t);
    }
    if (current != 0)
        KCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    else
        KCDS->First();
    KoefBtn->setEnabled(!KCDS->IsEmpty());
}

// Opens the reference at the current coefficient and, if its value has changed on return, offers
// to recalculate the sums that were based on it.
void TIncomeForecastingCardFrm::KoefBtnClick()
{
    if (!KoefBtn->isEnabled() || KCDS->IsEmpty())
        return;
    // Key and value are read before the reference window opens, because the rebuild afterwards
    // deletes the row they come from.
    const int koef = IntOf(KCDS.get(), "ID");
    const double kept = FloatOf(KCDS.get(), "Val");
    db::TDataSet& sp = services::RefBookDataSet(QStringLiteral("SpKoefCDS"));
    db::TDataSet& spk = services::RefBookDataSet(QStringLiteral("SpKoefKCDS"));
    services::ShowSprKByID(
        &sp, &spk, QStringLiteral("SpKoef"), QStringLiteral("Коэффициенты уровня системы (1 уровень)"), koef, this);
    // Year and kind are the same as before, so only a forced call reads the edited values.
    GetKoefList(true);
    KCDS->Locate(QStringLiteral("ID"), Variant(int32_t(koef)));
    const double now = FloatOf(KCDS.get(), "Val");
    const bool manual
        = !CDS->FieldByName(QStringLiteral("IsManual")).IsNull() && CDS->FieldByName(QStringLiteral("IsManual")).AsBoolean();
    // A recalculation makes sense only if the value really changed, a sum exists and that sum was
    // not typed by hand. A change from 1.05 to 1.07 with Summa at 5000 goes on; the same change on
    // a manual card ends here.
    if (std::fabs(now - kept) < 1e-12 || std::fabs(FloatOf(CDS, "Summa")) < 0.00001 || manual)
        return;
    if (CalcBtn->isEnabled()) {
        if (services::AskYesNo(QStringLiteral("Значение коэффициента изменено!\r\n\r\n\r\nВыполнить перерасчет суммы?"),
                services::kIconAsk250, true))
            CalcBtnClick();
    } else {
        // While viewing, the calculation is disabled, so the user is only told that the sum needs
        // recalculating.
        services::ShowInfo(QStringLiteral("Значение коэффициента изменено!\r\nНеобходимо произвести перерасчет суммы."));
    }
}

// Asks the server for the three sums and writes them to the record only after the user confirms.
// The record is not saved here; that is left to Save.
void TIncomeForecastingCardFrm::CalcBtnClick()
{
    if (!CalcBtn->isEnabled() || !CDS)
        return;
    const int kind = IntOf(CDS, "SpIncomeForecast_ID");
    if (kind == 0) {
        services::ShowError(QStringLiteral("КБК (вид дохода) обязательно должен быть указан!"));
        SpIncomeForecastEdit->setFocus();
        return;
    }
    try {
        // These variables come back filled by the server call, along with its return code.
        Variant session {int32_t(0)}, s0 {0.0}, s1 {0.0}, s2 {0.0}, text {QString()};
        int result = 0;
        {
            // The wait cursor is limited to the inner block, so it is gone before the confirmation
            // window opens.
            services::THourGlass hg;
            result = services::Services()
                         .AppServer()
                         .Call(QStringLiteral("CalcIncomeForecast"), int32_t(IntOf(CDS, "Year")), TDateTime::Today(),
                             int32_t(kind), session, s0, s1, s2, text)
                         .AsInteger();
        }
        // Any non-zero code ends the operation with the card unchanged.
        if (result != 0)
            return;
        const double a = s0.IsEmptyOrNull() ? 0 : s0.AsFloat(), b = s1.IsEmptyOrNull() ? 0 : s1.AsFloat(),
                     c = s2.IsEmptyOrNull() ? 0 : s2.AsFloat();
        const QString t = text.IsEmptyOrNull() ? QString() : text.AsString();
        // A ConfirmCalc handler, when set, answers in place of the window and receives the same
        // sums and text.
        const bool apply = ConfirmCalc
            ? ConfirmCalc(a, b, c, t)
            : ConfirmCalcWindow(this, {SummaLbl->text(), SummaNextLbl->text(), SummaNextNextLbl->text()}, a, b, c, t);
        if (!apply)
            return;
        if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
            CDS->Edit();
        CDS->FieldByName(QStringLiteral("Summa")).SetAsFloat(a);
        CDS->FieldByName(QStringLiteral("SummaNext")).SetAsFloat(b);
        CDS->FieldByName(QStringLiteral("SummaNextNext")).SetAsFloat(c);
        CDS->FieldByName(QStringLiteral("TextSum")).SetAsString(t);
        // The session returned by the call is stored together with the sums it produced.
        CDS->FieldByName(QStringLiteral("Session_ID")).SetValue(session);
        // Cleared after the sums are written, so the card ends up as calculated even if writing
        // them marked it as manual.
        CDS->FieldByName(QStringLiteral("IsManual")).SetAsBoolean(false);
        EnableControls();
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Ошибка выполнения операции!\r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

// Stamps, posts and checks the record, then applies it. True also covers an unchanged card, so the
// Save button returns it to viewing without a server call.
bool TIncomeForecastingCardFrm::Save()
{
    if (!IsChangeCard())
        return true;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    // The stamps are set only after IsChangeCard has answered, since writing them first would
    // itself be a change.
    CDS->FieldByName(QStringLiteral("ChangeUser_ID")).SetAsInteger(services::GetCurrentUserID());
    CDS->FieldByName(QStringLiteral("ChangeDat")).SetValue(Variant(TDateTime::Now()));
    // Posting comes before the checks so that they read the final values. A failed check leaves
    // the row posted in the copy only, and the next attempt reopens it for editing.
    PostCDS();
    if (IntOf(CDS, "Year") == 0) {
        services::ShowError(QStringLiteral("Год обязательно должен быть указан!"));
        YearEdit->setFocus();
        return false;
    }
    if (IntOf(CDS, "SpIncomeForecast_ID") == 0) {
        services::ShowError(QStringLiteral("КБК (вид дохода) обязательно должен быть указан!"));
        SpIncomeForecastEdit->setFocus();
        return false;
    }
    // Only a missing sum is refused; an entered 0 is a valid forecast.
    if (CDS->FieldByName(QStringLiteral("Summa")).IsNull()) {
        services::ShowError(QStringLiteral("Сумма обязательно должна быть указана!"));
        SummaEdit->setFocus();
        return false;
    }
    if (!CardSave(*this))
        return false;
    RefreshOutRow();
    return true;
}

void TIncomeForecastingCardFrm::RefreshOutRow()
{
    if (!OutDataSet || !OutDataSet->Active())
        return;
    // The list is read again and then moved to the saved key, so a newly added forecast becomes
    // its current row. A card opened without an active output set skips both.
    services::RefreshDataSet(OutDataSet, false, kQueryKind, false, CardID);
    services::LocateByIDPaged(OutDataSet, CardID, -1);
}

void TIncomeForecastingCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isVisible() || !SaveBtn->isEnabled())
        return;
    // Moving the focus lets an editor that commits its value on leaving do so before Save reads
    // the record.
    SaveBtn->setFocus();
    if (Save())
        Init(CardID, IntOf(CDS, "Year"), 1, OutDataSet);
}

void TIncomeForecastingCardFrm::EditBtnClick()
{
    // The key stays the same, so Init keeps the loaded rows and only the mode changes.
    if (EditBtn->isEnabled())
        Init(CardID, CardYear, 2, OutDataSet);
}

void TIncomeForecastingCardFrm::AddBtnClick()
{
    // The new card starts with the year of the one being viewed rather than the list's.
    if (AddBtn->isEnabled())
        Init(0, CDS ? IntOf(CDS, "Year") : CardYear, 3, OutDataSet);
}

void TIncomeForecastingCardFrm::CancelBtnClick()
{
    // The card returns to viewing only if the changes were really given up. A card that was never
    // saved has no stored row under its key, so once a reload finds nothing Init closes the
    // window.
    if (CancelUpdatesCDS())
        Init(CardID, CardYear, 1, OutDataSet);
}

void TIncomeForecastingCardFrm::DelBtnClick()
{
    if (!DelBtn->isEnabled())
        return;
    const int id = CardID;
    if (!CardDelete(*this))
        return;
    // The refresh gets key 0 because the deleted row can no longer be returned to.
    if (OutDataSet && OutDataSet->Active())
        services::RefreshDataSet(OutDataSet, false, kQueryKind, false, 0);
    Q_UNUSED(id);
    close();
}

void TIncomeForecastingCardFrm::ExitBtnClick()
{
    close();
}

void TIncomeForecastingCardFrm::PrintBtnClick()
{
    if (PrintBtn->isEnabled())
        services::OpenReportsWindow(false, kReestr, CDS, QStringLiteral("ID"), false, false, false, false);
}

// ---------------------------------------------------------------------------------------------------------------------

namespace {

// The sum captions here are the relative ones for all years; the list's Init replaces them with
// concrete years when a filter is set. The storage name also serves the grid itself.
const TListDecl& ListGridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Реестр прогнозов поступления доходов"),
        .Columns = {{"Year", QStringLiteral("Год"), 6}, {"KBK", QStringLiteral("КБК"), 20},
            {"SpName", QStringLiteral("Вид дохода"), 30}, {"Summa", QStringLiteral("Сумма за год"), 14},
            {"SummaNext", QStringLiteral("Сумма за год+1"), 14}, {"SummaNextNext", QStringLiteral("Сумма за год+2"), 14},
            {"TextSum", QStringLiteral("Расшифровка расчета"), 30}, {"IsManual", QStringLiteral("Ручной ввод"), 6},
            {"Prim", QStringLiteral("Примечание"), 20}, {"AddDat", QStringLiteral("Дата добавления"), 12},
            {"AddUser", QStringLiteral("Добавил"), 16}, {"ChangeDat", QStringLiteral("Дата изменения"), 12},
            {"ChangeUser", QStringLiteral("Изменил"), 16}, {"ID", QStringLiteral("Код карточки"), 8}}};
    return d;
}

} // namespace

TIncomeForecastingSpisFrm::TIncomeForecastingSpisFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TIncomeForecastingSpisFrm;
    setObjectName(QStringLiteral("IncomeForecastingSpisFrm"));
    setWindowTitle(QStringLiteral("Реестр прогнозов поступления доходов"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Реестр_прогнозов_поступления_доходов");
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(CardBtn), QStringLiteral("Карточка")).WithHint(QStringLiteral("Карточка (Ctrl+O)")),
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")).WithHint(QStringLiteral("Добавить (Ctrl+N)")),
                    Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать")).WithHint(QStringLiteral("Печать (Ctrl+P)")),
                    Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт")).WithHint(QStringLiteral("Экспорт (Ctrl+E)")),
                    Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")).WithHint(QStringLiteral("Обновить (F5)")),
                    Stretch(),
                    Label(QStringLiteral("Период (год)")),
                    Custom(ORMEL_MEMBER(YearCombo)),
                }),
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // Creates the widgets and fills the members named in the layout, so everything that uses them
    // comes after it.
    Build(*this, layout, this);
    View = Grid->ActiveView();
    Grid->OrmelProperties().StorageName = ListGridDecl().StorageName;
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*View);
    StatusCountPanel = new QLabel(QStringLiteral("Записей: "), StatusBar);
    StatusCountPanel->setMinimumWidth(200);
    StatusFilterPanel = new QLabel(QStringLiteral("Фильтр: НЕТ"), StatusBar);
    StatusBar->addWidget(StatusCountPanel);
    StatusBar->addWidget(StatusFilterPanel, 1);
    YearCombo->setMinimumWidth(90);
    // Adding, printing and exporting stay disabled until the first successful Init, when there is
    // an open set and the right to add has been checked.
    AddBtn->setEnabled(false);
    PrintBtn->setEnabled(false);
    ExportBtn->setEnabled(false);

    auto* exportMenu = new QMenu(ExportBtn);
    services::CopyMenuItems(exportMenu, services::GlobalExportMenu(),
        [this](QAction* A) { services::ExportGridOfForm(Grid, kReestr, A->data().toInt()); });
    ExportBtn->setMenu(exportMenu);
    // Wraps a click handler so that an exception is shown to the user, since Qt does not support
    // exceptions passing through its event loop. The handler is captured by value because it must
    // outlive the constructor.
    auto guarded = [this](QPushButton* AButton, std::function<void()> AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] {
            try {
                AHandler();
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    guarded(CardBtn, [this] { OpenCard(1); });
    guarded(AddBtn, [this] { OpenCard(3); });
    guarded(RefreshBtn, [this] { RefreshBtnClick(); });
    guarded(
        PrintBtn, [this] { services::OpenReportsWindow(false, kReestr, CDS, QStringLiteral("ID"), false, false, false, false); });
    connect(View, &QAbstractItemView::doubleClicked, this, [this] { OpenCard(1); });
    // The shortcut goes through the button's own click, so it shares the handler and its error
    // message and does nothing while the button is hidden or disabled.
    auto shortcut = [this](const char* AKeys, QPushButton* AButton) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
        connect(a, &QAction::triggered, AButton, [AButton] {
            if (AButton->isVisible() && AButton->isEnabled())
                AButton->click();
        });
        addAction(a);
    };
    shortcut("Ctrl+O", CardBtn);
    shortcut("Ctrl+N", AddBtn);
    shortcut("Ctrl+P", PrintBtn);
    shortcut("F5", RefreshBtn);
    // The activated signal comes from the user's choice and not from setCurrentIndex; FFilling
    // additionally blocks it while the list is being filled.
    connect(YearCombo, &QComboBox::activated, this, [this](int AIndex) {
        if (!FFilling)
            YearChosen(YearCombo->itemData(AIndex).toInt());
    });
    // This is the shared set and not a copy, so the card can refresh it after saving. Its rows are
    // loaded by Init.
    CDS = &services::Services().DataSets().ClientDataSet(QStringLiteral("IncomeForecastCDS"));
    FillYears();
}

TIncomeForecastingSpisFrm::~TIncomeForecastingSpisFrm() = default;

void TIncomeForecastingSpisFrm::FillYears()
{
    int from = 0, to = 0;
    auto t = services::CreateTempDataSet(QStringLiteral("select min(Year) as MinYear, max(Year) as MaxYear from IncomeForecast"));
    // An aggregate over an empty table still returns one row, with nulls in it. They become 0,
    // which IncomeForecastYears takes as no bound.
    if (!t->IsEmpty()) {
        from = t->FieldByName(QStringLiteral("MinYear")).IsNull() ? 0 : t->FieldByName(QStringLiteral("MinYear")).AsInteger();
        to = t->FieldByName(QStringLiteral("MaxYear")).IsNull() ? 0 : t->FieldByName(QStringLiteral("MaxYear")).AsInteger();
    }
    services::FreeCDS(t);
    FFilling = true;
    YearCombo->clear();
    for (const auto& [year, name] : IncomeForecastYears(from, to, CurrentYear()))
        YearCombo->addItem(name, year);
    // The selection is restored by year and not by position, since the range may have grown at
    // either end. A year that is not listed falls back to the first entry, which stands for all
    // years.
    const int at = YearCombo->findData(SelectedYear);
    YearCombo->setCurrentIndex(at < 0 ? 0 : at);
    FFilling = false;
}

// Loads the list for a year: 0 means all years and -1 means next year, so -1 in 2024 opens 2025.
// It also runs each time another year is picked.
bool TIncomeForecastingSpisFrm::Init(int Year)
{
    if (Year == -1)
        Year = CurrentYear() + 1;
    // Set before the year list is refilled, because FillYears uses it to restore the selection.
    SelectedYear = Year;
    FFilling = true;
    if (YearCombo->findData(Year) < 0)
        FillYears();
    YearCombo->setCurrentIndex(std::max(0, YearCombo->findData(Year)));
    FFilling = false;
    if (!OpenForecasts(CDS, Year != 0 ? QStringLiteral("M.Year = ") + QString::number(Year) : QString()))
        return false;
    FilterSTR = Year != 0 ? QStringLiteral("Год = ") + QString::number(Year) : QString();
    // The columns are applied against the data set's fields, so this waits for the first
    // successful open, and it runs only once.
    if (!FColumnsApplied) {
        FColumnsApplied = true;
        ApplyListDecl(ListGridDecl(), *View, *CDS);
        View->Loaded();
    }
    // The labels name real years and so are renewed on each load: 2025 gives 2025, 2026 and 2027,
    // while 0 brings back the relative captions.
    for (int i = 0; i < 3; ++i) {
        const char* fields[] = {"Summa", "SummaNext", "SummaNextNext"};
        if (db::TField* f = CDS->FindField(QString::fromLatin1(fields[i])))
            f->SetDisplayLabel(IncomeSumCaption(Year, i));
    }
    View->header()->viewport()->update();
    services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
    RecordCount();
    // The right to add is asked once, without a record or a kind, and is not asked again when the
    // year changes.
    if (FFirstInit) {
        FFirstInit = false;
        bool perRecord = false;
        AddBtn->setEnabled(services::CheckUserRights(nullptr, kReestr, 2, QString(), -1, false, perRecord, false));
        PrintBtn->setEnabled(true);
        ExportBtn->setEnabled(true);
    }
    return true;
}

void TIncomeForecastingSpisFrm::YearChosen(int AYear)
{
    // Picking the year already shown does not reload the list.
    if (AYear != SelectedYear)
        Init(AYear);
}

// Also decides whether the card button is enabled, so it has to be called after anything that may
// empty or fill the list.
void TIncomeForecastingSpisFrm::RecordCount()
{
    StatusCountPanel->setText(
        QStringLiteral("Записей: ") + (CDS && CDS->Active() ? services::GetRecordCountStr(CDS) : QString()));
    CardBtn->setEnabled(CDS && CDS->Active() && !CDS->IsEmpty());
}

// Opens the card for the current row (mode 1) or for a new forecast (mode 3). The enabled state of
// the add button is tested here too, so the right holds however the call is made.
void TIncomeForecastingSpisFrm::OpenCard(int AMode)
{
    if (!CDS || (AMode == 1 && (!CDS->Active() || CDS->IsEmpty())))
        return;
    if (AMode == 3 && !AddBtn->isEnabled())
        return;
    const int before = CDS->Active() && !CDS->IsEmpty() ? IntOf(CDS, "ID") : 0;
    {
        // The inner block destroys the card, and its copy with it, before the list is examined.
        TIncomeForecastingCardFrm card(this);
        // With all years shown the selected year is 0, and the card then chooses next year for a
        // new record.
        if (card.Init(AMode == 3 ? 0 : before, SelectedYear, AMode, CDS))
            card.ShowModal();
    }
    // Saving a new forecast moves the list to it and deleting one leaves another row current, so a
    // different key shows that the count has to be renewed.
    if ((CDS->Active() && !CDS->IsEmpty() ? IntOf(CDS, "ID") : 0) != before)
        RecordCount();
}

void TIncomeForecastingSpisFrm::RefreshBtnClick()
{
    // The key is kept because the refresh may move the cursor; an empty list gives 0 and nothing
    // is looked up afterwards.
    const int id = CDS->Active() && !CDS->IsEmpty() ? IntOf(CDS, "ID") : 0;
    services::RefreshDataSet(CDS, false, kQueryKind, false, id);
    if (id != 0)
        services::LocateByIDPaged(CDS, id, -1);
    RecordCount();
    // Forecasts for new years may have appeared in the table, so the year choices are rebuilt as
    // well.
    FillYears();
}

void TIncomeForecastingSpisFrm::showEvent(QShowEvent* AEvent)
{
    TOrmelForm::showEvent(AEvent);
    // The check goes by a key built from the window's object name, so renaming the object would
    // make it count as not yet used.
    if (services::CheckFirstUse(objectName() + QStringLiteral("_Open")))
        showMaximized();
}

} // namespace ormel::client::details
