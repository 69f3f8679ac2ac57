/*
 * Builds the reference books' datasets on demand and wires them together. Find turns a caller's
 * name into a dataset name, looks among those already built and otherwise calls Make, which picks
 * the kind of dataset, stores it, links a detail to its master's data source and has Hook set the
 * event handlers. After that the handlers do the work: opening a book opens its chain of other
 * books, moving a master's cursor sends its active details through RefreshDetail, and posting or
 * deleting calls the rule functions. A detail with unsaved rows is not reopened; FHeldKeys
 * remembers which master rows it already covers.
 */
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprNames.h"

#include "client/datamodule/DataModuleHooks.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/refbooks/SpCatalogue.h"
#include "client/refbooks/SpRules.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/rights/StateLists.h"
#include "core/OrmelError.h"
#include "db/DataSource.h"

namespace ormel::client::refbooks {

namespace {

// Set by the constructor and cleared by the destructor; the pointer does not own the module.
TSPDM* GSPDM = nullptr;

QString Latin(const char* AText)
{
    return QString::fromLatin1(AText);
}

// A master row's key as text, to tell the rows a history holds.
QString KeyText(const std::vector<Variant>& AValues)
{
    // The parts keep the order of the key fields: values 12 and 3 become "12;3". A null part is
    // written as a control character, which keeps its place in the joined text.
    QStringList parts;
    for (const Variant& v : AValues)
        parts << (v.IsEmptyOrNull() ? QStringLiteral("\x01") : v.AsString());
    return parts.join(QLatin1Char(';'));
}

// Null means that the book follows no master, and callers use that to tell details from other
// books. The pointer leads into the catalogue's table, which has to outlive the handlers that Hook
// builds around it.
const TSpDetailRow* DetailRow(const QString& AName)
{
    for (const TSpDetailRow& r : SpDetailRows())
        if (Same(AName, r.Detail))
            return &r;
    return nullptr;
}

const TSpLocalListRow* LocalList(const QString& AName)
{
    for (const TSpLocalListRow& r : SpLocalListRows())
        if (Same(AName, r.DataSet))
            return &r;
    return nullptr;
}

// Translates the ending alone, with its letter case taken as written: "SpStreetDS" gives
// "SpStreetCDS". The tests for "CDS" and "MemDS" leave dataset names as they are, so a second pass
// changes nothing; Holds makes such a pass over the name Find has already translated.
QString DataSetNameOf(const QString& AName)
{
    // a data source is named after its dataset with DS for CDS; the state lists' MDS for MemDS
    if (AName.endsWith(QLatin1String("MDS")) && !AName.endsWith(QLatin1String("MemDS")))
        return AName.chopped(3) + QStringLiteral("MemDS");
    if (AName.endsWith(QLatin1String("DS")) && !AName.endsWith(QLatin1String("CDS")) && !AName.endsWith(QLatin1String("MemDS")))
        return AName.chopped(2) + QStringLiteral("CDS");
    if (Same(AName, "qlThemeDS"))
        return QStringLiteral("qlSpThemeCDS");
    return AName;
}

// The provider's parameter, made when the dataset has none of that name yet.
db::TParam& Param(db::TClientDataSet& ADataSet, const QString& AName)
{
    db::TParam* p = ADataSet.Params().FindParam(AName);
    return p ? *p : ADataSet.Params().Add(AName);
}

// The books with a field computed from their own: declared before the first open (the data fields from
// the provider's field list, then the computed one), so the module's books keep no field lists.
struct TSpCalcRow {
    const char* DataSet;
    const char* Field;
};
// Make finds the book here, and DeclareCalcField then picks the formula by the field's name, with
// anything other than NameK and NumberedName getting the group formula. A new kind of computed
// field needs a branch there as well as a row here.
constexpr TSpCalcRow kCalcFields[] = {
    {"SpNaznCDS", "NameK"},
    {"SpLNaznCDS", "NameK"},
    {"SpLNaznCDS_Lookup", "NameK"},
    {"SpBalansCategoryCDS", "NumberedName"},
    {"SpBalansRazdelCDS", "NumberedName"},
    {"SpCMCKindCDS", "NameWithGroup"},
};

const TSpCalcRow* CalcRow(const QString& AName)
{
    for (const TSpCalcRow& r : kCalcFields)
        if (Same(AName, r.DataSet))
            return &r;
    return nullptr;
}

// A number as the user reads it: no trailing zeros of the column's scale.
QString NumberText(const db::TField& AField)
{
    // The zeros are cut only behind a decimal separator, then the separator itself if nothing is
    // left after it: "12.500" gives "12.5", "12.000" gives "12", and "100" stays "100".
    QString t = AField.AsString().trimmed();
    if (t.contains(QLatin1Char('.')) || t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t;
}

// A missing field and a null one both give an empty string, so the formulas below need no checks
// of their own.
QString FieldString(db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

void DeclareCalcField(TSPDM& AModule, db::TClientDataSet& ADataSet, const TSpCalcRow& ARow)
{
    // Fields that are already declared are left alone; copying the list again would add every one
    // of them twice.
    if (ADataSet.Fields().Count() > 0)
        return;
    const QString calc = QString::fromLatin1(ARow.Field);
    db::TClientDataSet meta;
    meta.SetName(ADataSet.Name() + QStringLiteral("_Fields"));
    meta.SetProviderName(ADataSet.ProviderName());
    meta.SetRemoteServer(ADataSet.RemoteServer());
    // The temporary dataset is opened for its field list, so it asks for no rows.
    meta.SetPacketRecords(0);
    meta.Open();
    for (const db::TField* f : meta.Fields())
        if (f->FieldName().compare(calc, Qt::CaseInsensitive) != 0) // a stored column of the name is not read
            ADataSet.AddFieldCopy(*f);
    meta.Close();
    ADataSet.AddField(calc, TFieldType::ftString, 1024, db::TFieldKind::fkCalculated);
    if (Same(calc, "NameK")) {
        // A name "Shop" with K of 1.500 shows as "Shop (1.5)"; with a null K the brackets stay and
        // are empty. Without a K or Name column the computed field is left unset.
        ADataSet.OnCalcFields = [](db::TDataSet& ADS) {
            db::TField* k = ADS.FindField(QStringLiteral("K"));
            if (!k || !ADS.FindField(QStringLiteral("Name")))
                return;
            ADS.FieldByName(QStringLiteral("NameK"))
                .SetAsString(FieldString(ADS, "Name").trimmed() + QStringLiteral(" (")
                    + (k->IsNull() ? QString() : NumberText(*k)) + QStringLiteral(")"));
        };
    } else if (Same(calc, "NumberedName")) {
        // ID 3 with the name "Land" shows as "3. Land".
        ADataSet.OnCalcFields = [](db::TDataSet& ADS) {
            ADS.FieldByName(QStringLiteral("NumberedName"))
                .SetAsString(FieldString(ADS, "ID") + QStringLiteral(". ") + FieldString(ADS, "Name"));
        };
    } else {
        // The group's name is looked up in another book of the module, and only if that book is
        // open. Make opens it before declaring this field; while it is closed, or the group has no
        // name, the row shows its own name without brackets.
        ADataSet.OnCalcFields = [&AModule](db::TDataSet& ADS) {
            QString text = FieldString(ADS, "Name");
            const db::TField* key = ADS.FindField(QStringLiteral("SpCMCKindGroup_ID"));
            db::TDataSet* groups = AModule.Find(QStringLiteral("SpCMCKindGroupCDS"));
            if (key && !key->IsNull() && groups && groups->Active()) {
                const Variant group = groups->Lookup(QStringLiteral("ID"), key->Value(), QStringLiteral("Name"));
                if (!group.IsEmptyOrNull() && !group.AsString().trimmed().isEmpty())
                    text += QStringLiteral(" (") + group.AsString() + QStringLiteral(")");
            }
            ADS.FieldByName(QStringLiteral("NameWithGroup")).SetAsString(text);
        };
    }
}

void OpenChain(TSPDM& AModule, const TSpOpenFirstRow& ARow)
{
    // Names are separated by semicolons and opened in the order written. A name the module does
    // not hold is passed over, and a book that is open already is not read again.
    for (const QString& name : Latin(ARow.Opens).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (db::TDataSet* ds = AModule.Find(name))
            services::OpenDataSetIfClosed(ds, false, ARow.WithDetails);
}

} // namespace

// A display format set elsewhere is kept, and a column of one of these names that is not numeric
// is skipped. With this format 1.50000000000000000 is shown as 1.5 and at most ten decimals
// appear; the stored value is not touched.
void ShowValuesPlainly(db::TDataSet& ADataSet)
{
    // coefficients are numeric(27,17): shown without the zeros of that scale
    for (const char* name : {"K", "Val", "pMin", "pBaz"})
        if (db::TField* f = ADataSet.FindField(QString::fromLatin1(name)); f && f->DisplayFormat().isEmpty()
            && (f->DataType() == TFieldType::ftBCD || f->DataType() == TFieldType::ftFMTBcd
                || f->DataType() == TFieldType::ftFloat))
            f->SetDisplayFormat(QStringLiteral("0.##########"));
}

TSPDM* SPDM()
{
    return GSPDM;
}

TSPDM::TSPDM(services::TClientServices& AServices)
    : FServices(AServices)
{
    // The service layer's callback captures this module, so the destructor has to take it back
    // before the datasets go.
    GSPDM = this;
    FServices.RefBooks = [this](const QString& AName) { return Find(AName); };
}

TSPDM::~TSPDM()
{
    // The global pointer goes first: a window registration that ends after this finds no module
    // and does nothing. The comparison leaves the pointer alone if a later module has taken it
    // over.
    if (GSPDM == this)
        GSPDM = nullptr;
    FServices.RefBooks = nullptr;
    // the details go before the masters they follow
    for (const TSpDetailRow& r : SpDetailRows())
        if (auto it = FDataSets.find(Latin(r.Detail).toUpper()); it != FDataSets.end()) {
            it->second->SetMasterSource(nullptr);
        }
    // The sources point at the datasets without owning them, so they are destroyed while the
    // datasets still exist.
    FSources.clear();
    FDataSets.clear();
}

bool TSPDM::Holds(const QString& AName) const
{
    const QString name = DataSetNameOf(AName);
    if (services::SpStateMemDSNames().contains(name) || Same(name, "SpUNPReestr_copyCDS"))
        return true;
    for (const QString& n : SpDataSetNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

db::TDataSet* TSPDM::Find(const QString& AName)
{
    const QString name = DataSetNameOf(AName);
    // The state lists belong to the service layer and are handed out from there. They never enter
    // FDataSets, so Built does not return them and the destructor does not free them.
    if (services::SpStateMemDSNames().contains(name))
        return &services::SpStateMemDS(name);
    if (auto it = FDataSets.find(name.toUpper()); it != FDataSets.end())
        return it->second.get();
    if (!Holds(name))
        return nullptr;
    return &Make(name);
}

db::TDataSet& TSPDM::DataSet(const QString& AName)
{
    if (db::TDataSet* ds = Find(AName))
        return *ds;
    throw EOrmelError(QStringLiteral("Набор данных %1 не найден").arg(AName));
}

db::TDataSource& TSPDM::DataSource(const QString& AName)
{
    db::TDataSet& ds = DataSet(AName);
    // The source is kept under the dataset's own name, so "SpStreetCDS" and "SpStreetDS" lead to
    // one shared source, and the details of a master all hang on the same one.
    auto& s = FSources[ds.Name().toUpper()];
    if (!s) {
        s = std::make_unique<db::TDataSource>();
        s->SetDataSet(&ds);
    }
    return *s;
}

std::vector<db::TDataSet*> TSPDM::Built() const
{
    std::vector<db::TDataSet*> r;
    for (const auto& [name, ds] : FDataSets)
        r.push_back(ds.get());
    return r;
}

std::vector<db::TDataSet*> TSPDM::Details(const QString& AMaster)
{
    std::vector<db::TDataSet*> r;
    // Going through DataSet builds the details that nobody has asked for yet. They stay closed,
    // which is why the master's handler checks Active before refreshing them.
    for (const TSpDetailRow& d : SpDetailRows())
        if (Same(AMaster, d.Master))
            r.push_back(&DataSet(Latin(d.Detail)));
    return r;
}

db::TDataSet* TSPDM::MasterOf(const db::TDataSet& ADetail)
{
    const TSpDetailRow* row = DetailRow(ADetail.Name());
    return row ? Find(Latin(row->Master)) : nullptr;
}

void TSPDM::RegisterWindow(const QString& AClass, ISpWindow* AWindow)
{
    FWindows.insert(AClass, AWindow);
}

void TSPDM::UnregisterWindow(const QString& AClass, ISpWindow* AWindow)
{
    // A second window of the class replaces the first in the table; when the first one then
    // closes, the entry of the second has to stay.
    if (FWindows.value(AClass) == AWindow)
        FWindows.remove(AClass);
}

ISpWindow* TSPDM::Window(const QString& AClass) const
{
    ISpWindow* w = FWindows.value(AClass);
    // A registered window that is hidden counts as closed for the callers.
    return w && w->SpVisible() ? w : nullptr;
}

db::TDataSet& TSPDM::Make(const QString& AName)
{
    std::unique_ptr<db::TDataSet> made;
    if (const TSpLocalListRow* list = LocalList(AName)) {
        auto mem = std::make_unique<TOrmelMemDataSet>();
        mem->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        mem->AddField(QStringLiteral("Name"), TFieldType::ftString, 255);
        mem->Open();
        // A row reads as number, equals sign, text: "3=Text" gives ID 3 and the name "Text". The
        // first equals sign splits it, so a name may contain another one, but not a semicolon.
        for (const QString& row : QString::fromUtf8(list->Rows).split(QLatin1Char(';'))) {
            const int eq = row.indexOf(QLatin1Char('='));
            mem->AppendRecord({Variant(int32_t(row.left(eq).toInt())), Variant(row.mid(eq + 1))});
        }
        mem->First();
        made = std::move(mem);
    } else if (Same(AName, "SpUNPReestr_copyCDS")) {
        // This list is left closed and empty here; FillUNPReestrCopy opens and fills it.
        auto mem = std::make_unique<TOrmelMemDataSet>();
        mem->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        mem->AddField(QStringLiteral("Name"), TFieldType::ftString, 256);
        made = std::move(mem);
    } else {
        auto cds = std::make_unique<TOrmelClientDataSet>();
        cds->SetProviderName(SpProviderName(AName));
        cds->SetRemoteServer(&FServices.Providers());
        cds->OnReconcileError = datasets::ReconcileError;
        made = std::move(cds);
    }
    // the module's spelling of the name, whatever the caller's
    QString name = AName;
    for (const QString& n : SpDataSetNames())
        if (n.compare(AName, Qt::CaseInsensitive) == 0)
            name = n;
    made->SetName(name);
    db::TDataSet& ds = *made;
    // Stored before it is wired, because the steps below reach other books by name, and a look-up
    // that leads back here must find this dataset instead of making a second one.
    FDataSets[name.toUpper()] = std::move(made);
    if (const TSpDetailRow* d = DetailRow(name)) {
        ds.SetMasterFields(Latin(d->MasterFields));
        ds.SetDetailFields(Latin(d->DetailFields));
        db::TDataSource& source = DataSource(Latin(d->Master));
        ds.SetMasterSource(&source);
        // the histories read the rows of the master's row it moves to (also after a walk with the controls off)
        if (!source.OnDataChange) {
            const QString master = Latin(d->Master);
            // A change with a field given is an edit within the row and leaves the details alone;
            // a null field means that the row itself may have changed. The handler serves all
            // details of the master, so it is set once per source.
            source.OnDataChange = [this, master](db::TDataSource&, db::TField* AField) {
                if (AField)
                    return;
                for (db::TDataSet* detail : Details(master))
                    if (detail->Active())
                        RefreshDetail(*detail);
            };
        }
    }
    // The handlers have to be in place before the first open, since BeforeOpen is what fills a
    // history's parameters.
    Hook(ds);
    // declared now: the book may first be opened with its events off
    if (const TSpCalcRow* calc = CalcRow(name))
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(&ds)) {
            // An abort is passed on to the caller as it is, while another failure costs the book
            // its computed column but not its use. The partly copied fields must be cleared in
            // that case, or the book would open with an incomplete list.
            try {
                if (Same(name, "SpCMCKindCDS"))
                    services::OpenDataSetIfClosed(Find(QStringLiteral("SpCMCKindGroupCDS")));
                DeclareCalcField(*this, *cds, *calc);
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception&) {
                // no field list from the server now: the book opens with its own fields only
                cds->ClearFields();
            }
        }
    return ds;
}

void TSPDM::RefreshDetail(db::TDataSet& ADetail)
{
    const TSpDetailRow* d = DetailRow(ADetail.Name());
    auto* cds = dynamic_cast<db::TClientDataSet*>(&ADetail);
    db::TDataSet* master = d ? Find(Latin(d->Master)) : nullptr;
    // A closed master has no current row to follow, so the detail keeps what it shows.
    if (!cds || !master || !master->Active())
        return;
    const QStringList masterFields = Latin(d->MasterFields).split(QLatin1Char(';'));
    const QStringList detailFields = Latin(d->DetailFields).split(QLatin1Char(';'));
    std::vector<Variant> values;
    for (int i = 0; i < masterFields.size(); ++i) {
        const db::TField* mf = master->FindField(masterFields[i]);
        // A master without rows, or without the key column, sends -1 as the key, the same value
        // BeforeOpen uses.
        values.push_back(mf && !master->IsEmpty() ? mf->Value() : Variant(int32_t(-1)));
    }
    // Rows not saved yet stay, saved with the book later; the master's new row gets its own rows
    // beside them (once), so that they are shown and its periods are compared with them.
    QSet<QString>& held = FHeldKeys[ADetail.Name().toUpper()];
    const QString key = KeyText(values);
    if (cds->Active() && cds->ChangeCount() > 0) {
        // the rows read for the params the history was opened with are held too
        std::vector<Variant> opened;
        for (int i = 0; i < masterFields.size(); ++i)
            opened.push_back(Param(*cds, detailFields.value(i)).Value());
        // Suppose the history was opened for key 5 and has an unsaved row. Moving the master to 7
        // records 5 as held, adds the stored rows of 7 and records 7; going back to 5 then reads
        // nothing, so its rows are not taken twice.
        held.insert(KeyText(opened));
        if (held.contains(key))
            return;
        for (int i = 0; i < masterFields.size(); ++i)
            Param(*cds, detailFields.value(i)).SetValue(values[size_t(i)]);
        AddStoredRows(*cds);
        held.insert(key);
        return;
    }
    // With no unsaved rows the history is reopened only if it is closed or a parameter differs.
    // All parameters are written even after the first difference, because the open below reads the
    // whole set.
    bool same = cds->Active();
    for (int i = 0; i < masterFields.size(); ++i) {
        db::TParam& p = Param(*cds, detailFields.value(i));
        if (!(p.Value() == values[size_t(i)]))
            same = false;
        p.SetValue(values[size_t(i)]);
    }
    held = {key};
    if (same)
        return;
    cds->Close();
    cds->Open();
}

void TSPDM::AddStoredRows(db::TClientDataSet& AHistory)
{
    // the rows as the provider gives them for the params, taken in as stored rows, not as changes
    db::TClientDataSet stored;
    stored.SetRemoteServer(AHistory.RemoteServer());
    stored.SetProviderName(AHistory.ProviderName());
    for (int i = 0; i < AHistory.Params().Count(); ++i)
        Param(stored, AHistory.Params()[i].Name()).SetValue(AHistory.Params()[i].Value());
    // Read through a separate dataset with the same provider and parameters: reopening the history
    // itself would lose its unsaved rows.
    stored.Open();
    if (stored.IsEmpty())
        return;
    // An edit still in progress is settled before the cursor is remembered and moved.
    AHistory.CheckBrowseMode();
    const db::TBookmark mark = AHistory.GetBookmark();
    AHistory.DisableControls();
    services::SwitchOffEvents(&AHistory);
    // a row the history holds already (a list read whole, whatever its params) is not taken twice
    const bool filtered = AHistory.Filtered();
    QSet<QString> present;
    try {
        // The filter is lifted for the scan, since a row it hides is held all the same and would
        // otherwise be added again.
        if (filtered)
            AHistory.SetFiltered(false);
        if (const db::TField* id = AHistory.FindField(QStringLiteral("ID")))
            for (AHistory.First(); !AHistory.Eof(); AHistory.Next())
                present.insert(id->AsString());
        if (filtered)
            AHistory.SetFiltered(true);
    } catch (...) {
        services::SwitchOnEvents(&AHistory);
        AHistory.EnableControls();
        throw;
    }
    const db::TField* storedID = stored.FindField(QStringLiteral("ID"));
    try {
        // While this object lives the added rows stay out of the change log; logged, they would be
        // sent to the server as new rows at the next save.
        services::TNoChangeLog unlogged(&AHistory);
        for (stored.First(); !stored.Eof(); stored.Next()) {
            if (storedID && present.contains(storedID->AsString()))
                continue;
            AHistory.Append();
            for (db::TField* f : stored.Fields())
                if (db::TField* to = AHistory.FindField(f->FieldName()); to && to->FieldKind() == db::TFieldKind::fkData)
                    to->SetValue(f->Value());
            AHistory.Post();
        }
    } catch (...) {
        // A row that failed halfway is dropped, so the history is not left in insert; rows posted
        // before it remain.
        if (AHistory.State() == db::dsInsert)
            AHistory.Cancel();
        services::SwitchOnEvents(&AHistory);
        AHistory.EnableControls();
        throw;
    }
    services::SwitchOnEvents(&AHistory);
    // The events are on again but the controls are still off, so the return to the user's row
    // happens before the grids redraw.
    if (AHistory.BookmarkValid(mark))
        AHistory.GotoBookmark(mark);
    else
        AHistory.First();
    AHistory.EnableControls();
}

void TSPDM::FillUNPReestrCopy()
{
    db::TDataSet& src = DataSet(QStringLiteral("SpUNPReestrCDS"));
    db::TDataSet& copy = DataSet(QStringLiteral("SpUNPReestr_copyCDS"));
    if (!copy.Active())
        copy.Open();
    // The copy is emptied row by row and stays empty if the registers' book is closed.
    copy.First();
    while (!copy.IsEmpty())
        copy.Delete();
    if (!src.Active())
        return;
    src.DisableControls();
    try {
        for (src.First(); !src.Eof(); src.Next())
            copy.AppendRecord({src.FieldByName(QStringLiteral("ID")).Value(), src.FieldByName(QStringLiteral("Name")).Value()});
    } catch (...) {
        src.First();
        src.EnableControls();
        throw;
    }
    // The source is left on its first row, whichever row it was on before.
    src.First();
    src.EnableControls();
}

void TSPDM::Hook(db::TDataSet& ADataSet)
{
    const QString name = ADataSet.Name();
    std::vector<const TSpOpenFirstRow*> before, after;
    // The rows are sorted out once, when the book is built; the handlers keep pointers to them and
    // do not search the catalogue at each open.
    for (const TSpOpenFirstRow& r : SpOpenFirstRows())
        if (Same(name, r.DataSet))
            (r.AfterOpen ? after : before).push_back(&r);
    const TSpDetailRow* detail = DetailRow(name);
    ADataSet.BeforeOpen = [this, before, detail](db::TDataSet& ADS) {
        for (const TSpOpenFirstRow* r : before)
            OpenChain(*this, *r);
        if (detail) {
            // a history reads the rows of its master's current row
            db::TDataSet* master = Find(Latin(detail->Master));
            auto* cds = dynamic_cast<db::TClientDataSet*>(&ADS);
            if (master && cds) {
                const QStringList mf = Latin(detail->MasterFields).split(QLatin1Char(';'));
                const QStringList df = Latin(detail->DetailFields).split(QLatin1Char(';'));
                std::vector<Variant> values;
                for (int i = 0; i < mf.size(); ++i) {
                    const db::TField* f = master->Active() && !master->IsEmpty() ? master->FindField(mf[i]) : nullptr;
                    values.push_back(f ? f->Value() : Variant(int32_t(-1)));
                    Param(*cds, df.value(i)).SetValue(values.back());
                }
                // A fresh open replaces the set: from here the history holds the rows of this one
                // master key and no others.
                FHeldKeys[ADS.Name().toUpper()] = {KeyText(values)};
            }
        }
    };
    ADataSet.AfterOpen = [this, after, name](db::TDataSet& ADS) {
        ShowValuesPlainly(ADS);
        for (const TSpOpenFirstRow* r : after)
            OpenChain(*this, *r);
        if (Same(name, "SpUNPReestrCDS")) {
            // Before the flag is set the links are skipped, but the copy list is still refilled at
            // each open.
            if (MainWindowExists)
                services::FillUNPReestrLinks();
            FillUNPReestrCopy();
        }
    };
    ADataSet.BeforeScroll = [this](db::TDataSet& ADS) { SpBeforeScroll(*this, ADS); };
    ADataSet.AfterScroll = [this](db::TDataSet& ADS) { SpAfterScroll(*this, ADS); };
    // rows the program writes itself with the events off (the registers' default types) are not a user's edit
    ADataSet.BeforePost = [this](db::TDataSet& ADS) {
        if (!services::EventsSwitchedOff(&ADS))
            SpBeforePost(*this, ADS);
    };
    ADataSet.AfterPost = [this](db::TDataSet& ADS) {
        if (!services::EventsSwitchedOff(&ADS))
            SpAfterPost(*this, ADS);
    };
    ADataSet.BeforeDelete = [this](db::TDataSet& ADS) { SpBeforeDelete(*this, ADS); };
    ADataSet.AfterDelete = [this](db::TDataSet& ADS) { SpAfterDelete(*this, ADS); };
}

TSpWindowRegistration::TSpWindowRegistration(QString AClass, ISpWindow* AWindow)
    : FClass(std::move(AClass))
    , FWindow(AWindow)
{
    // A window made while there is no module stays unregistered.
    if (TSPDM* m = SPDM())
        m->RegisterWindow(FClass, FWindow);
}

TSpWindowRegistration::~TSpWindowRegistration()
{
    // The module is asked for again, not remembered, because it may have been destroyed while the
    // window was open.
    if (TSPDM* m = SPDM())
        m->UnregisterWindow(FClass, FWindow);
}

bool HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

bool InEdit(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

} // namespace ormel::client::refbooks
