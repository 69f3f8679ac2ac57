/*
 * Edits the export settings, the receiving organisations and their address and bank details, all
 * in working copies until the user saves. Init clones and opens the first two; a move in the
 * organisation list calls OrgChanged, which points the address and bank sources at the copies
 * DetailsOf opens on first need and keeps in FDetails. Save posts open edits, drops detail rows
 * left blank, checks the required fields when the subsystem is switched on and applies the copies
 * together. The destructor detaches the sources before it frees the copies they show.
 */
#include "client/payments/UINSettingsForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/SystemConstsPass.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QGroupBox>
#include <algorithm>
#include <span>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TUINSettingsFrm, &TUINSettingsFrm::Init);

namespace {

using namespace forms;

// A field of a row and the caption a gap of it is listed under.
struct TRequired {
    // Read as Latin-1, so a field name here must be plain ASCII.
    const char* Field;
    // Read as UTF-8 and shown to the user as it stands in the list of gaps.
    const char* Caption;
};

// In the order the check lists them.
const TRequired kSettings[]
    = {{"KaznachName", "Краткое наименование казначейства (получателя)"}, {"KaznachCode", "Код казначейства"},
        {"CodeGlavBuhAdmDohod", "Код главы по БК главного администратора доходов (только для ГАН)"},
        {"StartDat", "Дата начала выгрузки"}, {"GISGMP_FOName", "Наименование финансового органа"},
        {"GISGMP_TOFK", "Код ТОФК, в котором открыт лицевой счет Получателю или Финансовому органу"},
        {"GISGMP_LSvFO", "Номер лицевого счета Получателя в Финансовом органе"}};
const TRequired kOrg[] = {{"FullName", "Наименование организации"}, {"INN", "ИНН"}, {"KPP", "КПП"}, {"OKTMO", "ОКТМО"},
    {"OGRN", "ОГРН"}, {"CodeUchasGISGMP", "Значение уникального регистрационного кода Участника (только для АН)"},
    {"LSvUFK", "Номер лицевого счета Получателя или Финансового органа в ТОФК"}, {"TelNum", "Телефон"}};
// The check goes by the account, name and BIK in the bank row itself, not by SpBank_ID.
const TRequired kBank[] = {{"RSH", "Расчетный счет (Банковские реквизиты)"},
    {"Bank", "Наименование банка организации (Банковские реквизиты)"}, {"BIK", "БИК банка организации (Банковские реквизиты)"}};
const TRequired kAdr[] = {{"SpGorod_ID", "Населенный пункт"}, {"SpStreet_ID", "Улица"}, {"Dom", "Дом"}};

// The values of the exchange version, a fixed list.
const std::pair<const char*, const char*> kVersions[]
    = {{"0", "Без использования СМЭВ-Диалог"}, {"1", "С использованием СМЭВ-Диалог версии 2 (формат ГИС ГМП 1.16)"},
        {"2", "С использованием СМЭВ-Диалог версия 3 (формат ГИС ГМП 2.0)"}};

// A field counts as a gap when it is null, blank after trimming or not in the dataset. A dataset
// that is null, closed or empty makes a gap of each field asked for: an organisation with no
// address row yields all three captions of kAdr.
void AddGaps(db::TDataSet* ADataSet, std::span<const TRequired> AFields, QStringList& AGaps)
{
    for (const TRequired& r : AFields) {
        const db::TField* f = ADataSet && ADataSet->Active() && !ADataSet->IsEmpty()
            ? ADataSet->FindField(QString::fromLatin1(r.Field))
            : nullptr;
        if (!f || f->IsNull() || f->AsString().trimmed().isEmpty())
            AGaps << QString::fromUtf8(r.Caption);
    }
}

// The caller owns the copy, so edits do not touch the shared dataset it was cloned from. A failed
// clone raises EAbort, which OkBtnClick turns into false without a message.
std::unique_ptr<TOrmelClientDataSet> WorkingCopy(const char* AName)
{
    auto copy = std::make_unique<TOrmelClientDataSet>();
    if (!services::CloneClientDataSet(
            0, &services::Services().DataSets().ClientDataSet(QString::fromLatin1(AName)), copy.get(), true, false))
        throw EAbort();
    return copy;
}

// An edit still open counts as pending even though it may not be in the change log yet. Null and
// closed datasets are not pending.
bool Pending(db::TClientDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active()
        && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert || ADataSet->ChangeCount() > 0);
}

// A row appended for the user to fill, still without any of its values: it is not saved.
bool UntouchedNewRow(db::TClientDataSet* ADataSet, std::initializer_list<const char*> AValues)
{
    // The row DetailsOf appends is alone in its dataset, so any other number of rows means there
    // is something else to keep.
    if (!ADataSet || !ADataSet->Active() || ADataSet->RecordCount() != 1)
        return false;
    // An insert still open is posted first, so that the change count and the row's status below
    // take it in.
    if (ADataSet->State() == db::dsInsert)
        ADataSet->Post();
    // A row that came from the server is not of status inserted, so it is kept even if the user
    // has blanked its values.
    if (ADataSet->ChangeCount() == 0 || ADataSet->UpdateStatus() != db::usInserted)
        return false;
    // AValues must leave out the fields DetailsOf fills itself, such as ID and Key_ID; with them
    // in the list no new row would ever count as untouched.
    for (const char* v : AValues) {
        const db::TField* f = ADataSet->FindField(QString::fromLatin1(v));
        if (f && !f->IsNull() && !f->AsString().trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

// Static and built once, because the constructor passes it to the base class before any member of
// the window exists. OrgPanel is just a place in this layout; the constructor fills it.
const TDialogDecl& TUINSettingsFrm::Declaration()
{
    using Self = TUINSettingsFrm;
    static const TDialogDecl d = [] {
        TDialogDecl c {.Caption = QStringLiteral("Мастер настройки выгрузки в ГИС ГМП"),
            .OkCaption = QStringLiteral("Сохранить"),
            .CancelCaption = QStringLiteral("Отмена"),
            .MinWidth = 900};
        c.Body = {
            Group(QStringLiteral("Общие настройки"), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(IsActiveDBCheckBox), "IsActive",
                        QStringLiteral("Активировать подсистему взаимодействия с ГИС ГМП"))
                        .OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(KaznachNameDBEdit), "KaznachName",
                        QStringLiteral("Краткое наименование казначейства (получателя)")),
                    Field(ORMEL_MEMBER(KaznachCodeDBEdit), "KaznachCode", QStringLiteral("Код казначейства")),
                    DateField(ORMEL_MEMBER(StartDatDBEdit), "StartDat", QStringLiteral("Дата начала выгрузки")),
                    Field(ORMEL_MEMBER(CodeGlavDBEdit), "CodeGlavBuhAdmDohod",
                        QStringLiteral("Код главы по БК главного администратора доходов (только для ГАН)")),
                    Field(ORMEL_MEMBER(TOFKDBEdit), "GISGMP_TOFK",
                        QStringLiteral("Код ТОФК, в котором открыт л/с Получателю или Финансовому органу")),
                    Field(ORMEL_MEMBER(FONameDBEdit), "GISGMP_FOName", QStringLiteral("Наименование финансового органа")),
                    Field(ORMEL_MEMBER(LSvFODBEdit), "GISGMP_LSvFO",
                        QStringLiteral("Номер лицевого счета Получателя в Финансовом органе")),
                    Field(ORMEL_MEMBER(VersionDBLEdit), "GISGMP_Version_Dialog",
                        QStringLiteral("Версия взаимодействия подсистемы ГИС ГМП со СМЭВ-Диалог")),
                }),
            Group(QStringLiteral("Организации - получатели платежей"), TLayout::Vertical, {Custom(ORMEL_MEMBER(OrgPanel))}),
        };
        return c;
    }();
    return d;
}

// Each of the three sources feeds its own panel: the organisation's fields, its address and its
// bank details. They are created empty; Init and OrgChanged give them datasets.
TUINSettingsFrm::TUINSettingsFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
    , FVersions(std::make_unique<db::TMemDataSet>())
    , FOrgDS(std::make_unique<db::TDataSource>())
    , FAdrDS(std::make_unique<db::TDataSource>())
    , FBankDS(std::make_unique<db::TDataSource>())
{
    using Self = TUINSettingsFrm;
    setObjectName(QStringLiteral("UINSettingsFrm"));
    // The order of the builds matters, as each one creates the panels the next fills: BuildForm
    // makes OrgPanel, and the build into OrgPanel makes AdrPanel and BankPanel.
    BuildForm();
    Build(*this,
        Panel(TLayout::Horizontal,
            {
                Custom(ORMEL_MEMBER(OrgGrid)).WithStretch(1),
                Panel(TLayout::Form,
                    {
                        Field(ORMEL_MEMBER(OrgIDDBEdit), "ID", QStringLiteral("Код (в реестре ЮФЛ)")).ReadOnly(),
                        Field(ORMEL_MEMBER(FullNameDBEdit), "FullName", QStringLiteral("Наименование организации")),
                        Field(ORMEL_MEMBER(INNDBEdit), "INN", QStringLiteral("ИНН")),
                        Field(ORMEL_MEMBER(KPPDBEdit), "KPP", QStringLiteral("КПП")),
                        Field(ORMEL_MEMBER(OKTMODBEdit), "OKTMO", QStringLiteral("ОКТМО")),
                        Field(ORMEL_MEMBER(OGRNDBEdit), "OGRN", QStringLiteral("ОГРН")),
                        Field(ORMEL_MEMBER(CodeUchasDBEdit), "CodeUchasGISGMP",
                            QStringLiteral("Значение уникального регистрационного кода Участника (только для АН)")),
                        Field(ORMEL_MEMBER(LSvUFKDBEdit), "LSvUFK",
                            QStringLiteral("Номер лицевого счета Получателя или Финансового органа в ТОФК")),
                        Field(ORMEL_MEMBER(TelNumDBEdit), "TelNum", QStringLiteral("Телефон")),
                        Group(QStringLiteral("Адрес"), TLayout::Vertical, {Custom(ORMEL_MEMBER(AdrPanel))}),
                        Group(QStringLiteral("Банковские реквизиты"), TLayout::Vertical, {Custom(ORMEL_MEMBER(BankPanel))}),
                    })
                    .WithStretch(2),
            }),
        OrgPanel, FOrgDS.get());
    Build(*this,
        Panel(TLayout::Form,
            {
                Field(ORMEL_MEMBER(GorodDBLEdit), "SpGorod_ID", QStringLiteral("Населенный пункт")).List("SpGorodCDS"),
                Field(ORMEL_MEMBER(StreetDBLEdit), "SpStreet_ID", QStringLiteral("Улица")).List("SpStreetCDS"),
                Field(ORMEL_MEMBER(DomDBEdit), "Dom", QStringLiteral("Дом")),
            }),
        AdrPanel, FAdrDS.get());
    Build(*this,
        Panel(TLayout::Form,
            {
                Field(ORMEL_MEMBER(BankDBLEdit), "SpBank_ID", QStringLiteral("Банк")).List("SpBankCDS"),
                Field(ORMEL_MEMBER(RSHDBEdit), "RSH", QStringLiteral("Расчетный счет")),
            }),
        BankPanel, FBankDS.get());
    // The codes are kept as one-character strings, the form they have in kVersions; a longer code
    // would need a wider field.
    FVersions->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftString, 1);
    FVersions->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 100);
    FVersions->CreateDataSet();
    for (const auto& [id, name] : kVersions) {
        FVersions->Append();
        FVersions->FieldByName(QStringLiteral("ID")).SetValue(Variant(QString::fromLatin1(id)));
        FVersions->FieldByName(QStringLiteral("Name")).SetValue(Variant(QString::fromUtf8(name)));
        FVersions->Post();
    }
    VersionDBLEdit->SetListSource(FVersions.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    OrgGrid->ActiveView()->setObjectName(QStringLiteral("UINSettingsOrgView"));
    OrgGrid->ActiveView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is for choosing an organisation; its values are changed in the fields beside it.
    OrgGrid->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OrgGrid->setMinimumWidth(260);
    resize(1000, 720);
}

// The change handler goes first, so that no notice sent during the teardown can reach OrgChanged.
// Then the sources and the grid let go of each dataset before it is freed, or they would be left
// with dangling pointers.
TUINSettingsFrm::~TUINSettingsFrm()
{
    FOrgDS->OnDataChange = {};
    FAdrDS->SetDataSet(nullptr);
    FBankDS->SetDataSet(nullptr);
    for (auto& [id, d] : FDetails) {
        services::FreeCDS(d.Adr);
        services::FreeCDS(d.Bank);
    }
    DS->SetDataSet(nullptr);
    FOrgDS->SetDataSet(nullptr);
    OrgGrid->ActiveView()->SetDataSet(nullptr);
    services::FreeCDS(FOrgs);
    services::FreeCDS(FSettings);
}

bool TUINSettingsFrm::Init()
{
    services::THourGlass hourglass;
    // The copies are made once; a further call of Init keeps them and opens them again.
    // SettingsCDS and OrgCDS are plain pointers to copies owned by FSettings and FOrgs.
    if (!FSettings) {
        FSettings = WorkingCopy("UINSettingsCDS");
        FOrgs = WorkingCopy("UINSettingsOrgCDS");
        SettingsCDS = FSettings.get();
        OrgCDS = FOrgs.get();
    }
    FSettings->Open();
    FOrgs->Open();
    DS->SetDataSet(FSettings.get());
    FOrgDS->SetDataSet(FOrgs.get());
    OrgGrid->ActiveView()->SetDataSet(FOrgs.get());
    static const TListDecl orgs {.StorageName = QStringLiteral("Организации ГИС ГМП"),
        .Columns
        = {{"ID", QStringLiteral("Код (в реестре ЮФЛ)"), 10}, {"FullName", QStringLiteral("Наименование организации"), 40}}};
    ApplyListDecl(orgs, *OrgGrid->ActiveView(), *FOrgs);
    // A null field means the notice is about the row or the whole dataset, not one value, so
    // typing in a field does not lead to OrgChanged.
    FOrgDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            OrgChanged();
    };
    // The handler was attached after the dataset, so the details of the first organisation are
    // bound by this direct call.
    OrgChanged();
    return true;
}

// The first call for an organisation opens its address and bank copies; later calls return the
// same pair, so edits survive a move to another organisation and back. The pair is stored only
// after both have opened, so an error leaves no half-filled entry and the next call starts afresh.
TUINSettingsFrm::TDetails& TUINSettingsFrm::DetailsOf(int AOrgID)
{
    auto it = FDetails.find(AOrgID);
    if (it != FDetails.end())
        return it->second;
    TDetails d;
    const auto open = [AOrgID](std::unique_ptr<TOrmelClientDataSet>& ACopy, const char* AName, const char* ATable) {
        ACopy = WorkingCopy(AName);
        // The parameter must be set before Open, because it picks the organisation whose rows are
        // read.
        if (db::TParam* p = ACopy->Params().FindParam(QStringLiteral("Key_ID")))
            p->SetValue(Variant(int32_t(AOrgID)));
        ACopy->Open();
        // an organisation without one gets a row to fill; left empty it is not saved
        if (ACopy->IsEmpty()) {
            ACopy->Append();
            ACopy->FieldByName(QStringLiteral("ID"))
                .SetValue(Variant(int32_t(services::GetGenValue(QString::fromLatin1(ATable), true))));
            ACopy->FieldByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(AOrgID)));
            // The type is set only where the copy has such a field, since the same code serves
            // addresses and bank details.
            if (db::TField* type = ACopy->FindField(QStringLiteral("SpAdrType_ID")))
                type->SetValue(Variant(int32_t(0)));
            // Once posted, the row stands in the change log as inserted, which is how
            // UntouchedNewRow knows it at saving.
            ACopy->Post();
        }
    };
    open(d.Adr, "AdrCDS_", "Adr");
    open(d.Bank, "BankCDS_", "Bank");
    return FDetails.emplace(AOrgID, std::move(d)).first->second;
}

void TUINSettingsFrm::OrgChanged()
{
    const int org = FOrgs && FOrgs->Active() && !FOrgs->IsEmpty() ? forms::IntOf(FOrgs.get(), "ID") : 0;
    // Notices also come when the row is still the same; the details are bound again only when the
    // organisation's ID differs.
    if (org == FCurrentOrg)
        return;
    FCurrentOrg = org;
    if (org == 0) {
        // With no organisation the panels must not go on showing, or editing, the details of the
        // last one.
        FAdrDS->SetDataSet(nullptr);
        FBankDS->SetDataSet(nullptr);
        return;
    }
    TDetails& d = DetailsOf(org);
    FAdrDS->SetDataSet(d.Adr.get());
    FBankDS->SetDataSet(d.Bank.get());
}

// The address copy of the organisation now shown, null when there is none. The window keeps
// ownership, so the caller must not free it.
db::TClientDataSet* TUINSettingsFrm::AdrCDS() const
{
    return dynamic_cast<db::TClientDataSet*>(FAdrDS->DataSet());
}

db::TClientDataSet* TUINSettingsFrm::BankCDS() const
{
    return dynamic_cast<db::TClientDataSet*>(FBankDS->DataSet());
}

// Details are included only for organisations already opened through DetailsOf. The pointers are
// not owned, and the first two are null before Init, which is why Save and Pending test for null.
std::vector<db::TClientDataSet*> TUINSettingsFrm::AllDataSets() const
{
    std::vector<db::TClientDataSet*> r {FSettings.get(), FOrgs.get()};
    for (const auto& [id, d] : FDetails) {
        r.push_back(d.Adr.get());
        r.push_back(d.Bank.get());
    }
    return r;
}

// The general settings come first; while they have gaps, no organisation is looked at. After that
// the walk stops at the first organisation with gaps and lists all of that one's. If the first is
// complete and the second lacks INN and Dom, the result is those two captions and a third
// organisation is not read.
QStringList TUINSettingsFrm::ActivationGaps()
{
    QStringList gaps;
    AddGaps(FSettings.get(), kSettings, gaps);
    if (!gaps.isEmpty() || !FOrgs || !FOrgs->Active())
        return gaps;
    const int here = forms::IntOf(FOrgs.get(), "ID");
    FOrgs->DisableControls();
    for (FOrgs->First(); !FOrgs->Eof() && gaps.isEmpty(); FOrgs->Next()) {
        AddGaps(FOrgs.get(), kOrg, gaps);
        // This opens the details of organisations the user has not visited, so they are checked as
        // well.
        TDetails& d = DetailsOf(forms::IntOf(FOrgs.get(), "ID"));
        d.Bank->First();
        AddGaps(d.Bank.get(), kBank, gaps);
        d.Adr->First();
        AddGaps(d.Adr.get(), kAdr, gaps);
    }
    // The cursor goes back to the user's row before the controls are enabled, so that they do not
    // show where the walk ended.
    FOrgs->Locate(QStringLiteral("ID"), Variant(int32_t(here)), {});
    FOrgs->EnableControls();
    return gaps;
}

bool TUINSettingsFrm::Save()
{
    // Values still being typed are posted first, so that the checks and the apply below see them.
    for (db::TClientDataSet* ds : AllDataSets())
        if (ds && ds->Active() && (ds->State() == db::dsEdit || ds->State() == db::dsInsert))
            ds->Post();
    // This must come before the test for pending changes. A mere look at an organisation without
    // an address appends a row, and without this step pressing the button would save that blank
    // row.
    for (auto& [id, d] : FDetails) {
        if (UntouchedNewRow(d.Adr.get(), {"SpGorod_ID", "SpNP_ID", "SpStreet_ID", "Dom"}))
            d.Adr->CancelUpdates();
        if (UntouchedNewRow(d.Bank.get(), {"SpBank_ID", "RSH"}))
            d.Bank->CancelUpdates();
    }
    // The list is taken before ActivationGaps may open more details. Nothing is lost by that: a
    // copy opened there has either unchanged rows or a blank new one, and the blank one is a gap
    // that stops the save.
    const std::vector<db::TClientDataSet*> all = AllDataSets();
    if (std::none_of(all.begin(), all.end(), Pending))
        return true;
    // Gaps stop the save only while the subsystem is switched on, so half-filled settings can be
    // stored with it off.
    if (forms::TextOf(FSettings.get(), "IsActive") == QLatin1String("Y")) {
        if (const QStringList gaps = ActivationGaps(); !gaps.isEmpty()) {
            services::ShowError(QStringLiteral("Для активации подсистемы необходимо заполнить следующие поля:\r\n  - ")
                + gaps.join(QStringLiteral("\r\n  - ")));
            return false;
        }
    }
    if (!services::ApplyCDSArray(all, 2, 0, 0, 0))
        return false;
    // Reached only after the changes were accepted, so a failed save does not touch the constants
    // the journal uses.
    services::GetGISGMPConstFields(services::SystemConsts().UINJournalConstFields);
    return true;
}

// Errors from Save end here as false. EAbort stays silent, so its branch must precede the general
// one, which shows the text.
bool TUINSettingsFrm::OkBtnClick()
{
    try {
        return Save();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace ormel::client::payments
