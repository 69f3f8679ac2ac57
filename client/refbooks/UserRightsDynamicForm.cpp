/*
 * Generates the rights tree from catalogue rows: a fixed row gives one node, while a row with a
 * generator text gives a node for each row its query returns, with its catalogue subtree repeated
 * under each. BuildTree loads FCatalogue and FRights, then BuildDynamicRightsTree recurses over
 * FCatalogue, passing down a TContext that gathers the keys and names chosen so far. AddNode
 * copies that context into the node's columns. The base window calls BuildTree and later asks
 * RightKey and BranchMainID when it reads and switches rights.
 */
#include "client/refbooks/UserRightsDynamicForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/SpDataModule.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TUserRightsDynamicFrm, &TUserRightsDynamicFrm::Init);

namespace {

// The position of a name here is the number BuildTree stores in TCatalogueRow::Field and
// BuildDynamicRightsTree switches on, so the order is tied to that switch. A row that fills
// several of these fields uses the first filled one.
const char* const kGenerators[] = {"SpTypeTableName", "SpMainOperTableName", "SpStateTableName", "SpElementTableName"};

QString FieldText(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

int FieldInt(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// PlaceNodeInColumns asks whether a LookColumn value is valid, not whether it is zero. A key of 0
// is therefore stored as an invalid QVariant, or the table would count it as present and pick the
// wrong column.
QVariant OrNull(int AValue)
{
    return AValue != 0 ? QVariant(AValue) : QVariant();
}

QVariant OrNull(const QString& AValue)
{
    return AValue.isEmpty() ? QVariant() : QVariant(AValue);
}

// The separators keep different keys apart: type 1 with mode 12 starts "1|12", type 11 with mode 2
// starts "11|2". FRights is filled and searched with the same argument order.
QString ContextKey(int AType, int AMode, int AState, int AOper)
{
    return QStringLiteral("%1|%2|%3|%4").arg(AType).arg(AMode).arg(AState).arg(AOper);
}

} // namespace

TUserRightsDynamicFrm::TUserRightsDynamicFrm(QWidget* AParent)
    : TUserRightsFrm(AParent)
{
    setObjectName(QStringLiteral("UserRightsDynamicFrm"));
    GridRights->setHorizontalHeaderItem(RightTableCheck, new QTableWidgetItem(QStringLiteral("Вкл./Откл.")));
}

// Works on its own copy of the text and writes ASQL only on success; AParams may be partly filled
// when the result is false. For example, "Select ID From T Where K = @SpType_ID@" with SpType_ID 3
// becomes "Select ID From T Where K = :SpType_ID" and one parameter of 3.
bool TUserRightsDynamicFrm::GeneratorSQL(
    QString AText, const TContext& AContext, QString& ASQL, std::vector<std::pair<QString, Variant>>& AParams)
{
    AParams.clear();
    const std::pair<const char*, int> keys[] = {{"SpType_ID", AContext.SpType_ID}, {"SpMainOper_ID", AContext.SpMainOper_ID},
        {"SpState_ID", AContext.SpState_ID}, {"SpElement_ID", AContext.SpElement_ID}, {"SpOper_ID", AContext.SpOper_ID}};
    for (const auto& [name, value] : keys) {
        const QString marker = QLatin1Char('@') + QLatin1String(name) + QLatin1Char('@');
        if (!AText.contains(marker, Qt::CaseInsensitive))
            continue;
        AText.replace(marker, QLatin1Char(':') + QLatin1String(name), Qt::CaseInsensitive);
        AParams.emplace_back(QLatin1String(name), Variant(int32_t(value)));
    }
    // a name goes into the text only as an identifier: anything else could change what the text does
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    const std::pair<const char*, QString> names[]
        = {{"@TableName@", AContext.TableName}, {"@SpTableName@", AContext.SpTableName}};
    for (const auto& [marker, value] : names) {
        if (!AText.contains(QLatin1String(marker), Qt::CaseInsensitive))
            continue;
        // The pattern needs at least one letter or underscore, so an empty name fails as well: a
        // text with @TableName@ gives no nodes under a context that has no table yet.
        if (!identifier.match(value).hasMatch())
            return false;
        AText.replace(QLatin1String(marker), value, Qt::CaseInsensitive);
    }
    // Tested after the substitution, so a text of just @TableName@ reads the context's table. The
    // text adm.T turns into "Select * From adm.T".
    const QString text = AText.trimmed();
    if (text.startsWith(QLatin1String("Select"), Qt::CaseInsensitive))
        ASQL = text;
    else if (identifier.match(text).hasMatch())
        ASQL = QStringLiteral("Select * From ") + text;
    else
        return false;
    return true;
}

// A node's own ID is no key here: generated nodes get negative numbers and fixed ones the ID from
// the other catalogue. The key is the one kept in RightIDColumn, and 0 there makes the base window
// show a leaf disabled.
int TUserRightsDynamicFrm::RightKey(const QTreeWidgetItem* ANode) const
{
    return Int(ANode, RightIDColumn);
}

// With 0, FilterBranch filters by SpBase_ID alone, and InitUserRights passes 0 as Main_ID for
// every root.
int TUserRightsDynamicFrm::BranchMainID(const QTreeWidgetItem* ANode) const
{
    (void)ANode;
    return 0; // a generated branch holds rights of several catalogue branches
}

bool TUserRightsDynamicFrm::BuildTree()
{
    TSPDM* module = SPDM();
    if (!module)
        return false;
    const bool withBase = SpBase_ID > 0;
    auto* catalogue = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("Adm_SpUserRightsCDS")));
    auto* rights = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("SpUserRightsCDS")));
    if (!catalogue || !rights)
        return false;
    // Fetches again only if the data set is closed or was opened with another WithBase value. The
    // parameter is set between Close and Open so that the new value takes part in the fetch.
    auto reopen = [](db::TClientDataSet& ADataSet, const Variant& AValue) {
        db::TParam* p = ADataSet.Params().FindParam(QStringLiteral("WithBase"));
        if (ADataSet.Active() && p && p->Value() == AValue)
            return;
        ADataSet.Close();
        (p ? *p : ADataSet.Params().Add(QStringLiteral("WithBase"))).SetValue(AValue);
        ADataSet.Open();
    };
    reopen(*catalogue, Variant(withBase));
    reopen(*rights, Variant(int32_t(withBase ? 1 : 0)));

    // the classic rights a context stands for; a right given per element keeps its book's name
    FRights.clear();
    for (rights->First(); !rights->Eof(); rights->Next())
        FRights[ContextKey(FieldInt(*rights, "SpReestr_ID"), FieldInt(*rights, "AdmSpMainOper_ID"),
                    FieldInt(*rights, "SpState_ID"), FieldInt(*rights, "AdmSpOper_ID"))]
            .push_back({FieldText(*rights, "TableName"), FieldText(*rights, "SpTableName"), FieldInt(*rights, "ID"),
                FieldInt(*rights, "Main_ID")});

    catalogue->SetIndexFieldNames(QStringLiteral("Left_ID"));
    FCatalogue.clear();
    for (catalogue->First(); !catalogue->Eof(); catalogue->Next()) {
        TCatalogueRow r {.ID = FieldInt(*catalogue, "ID"),
            .Main_ID = FieldInt(*catalogue, "Main_ID"),
            .Parent_ID = FieldInt(*catalogue, "Parent_ID"),
            .Name = FieldText(*catalogue, "Name")};
        for (int g = 0; g < 4 && r.Field < 0; ++g)
            if (const QString text = FieldText(*catalogue, kGenerators[g]); !text.trimmed().isEmpty()) {
                r.Field = g;
                r.Generator = text;
            }
        FCatalogue.push_back(r);
    }
    NewIDForSp = 0;
    Tree->clear();
    Progress(0, int(FCatalogue.size()));
    // The roots are the rows whose Parent_ID is 0 or null, as FieldInt reads both as 0. They start
    // with an empty context.
    return BuildDynamicRightsTree(nullptr, 0, TContext {});
}

// Leaves IDColumn and NameColumn to the caller, because a fixed row takes them from the catalogue
// and a generated one from a counter and the query result.
QTreeWidgetItem* TUserRightsDynamicFrm::AddNode(QTreeWidgetItem* AParent, const TCatalogueRow& ARow, const TContext& AContext)
{
    auto* node = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(Tree);
    SetValue(node, ParentIDColumn, ARow.Parent_ID);
    SetValue(node, MainIDColumn, ARow.Main_ID);
    SetValue(node, AdmSpRightIDColumn, ARow.ID);
    SetValue(node, SpTypeIDColumn, AContext.SpType_ID);
    SetValue(node, SpMainOperIDColumn, AContext.SpMainOper_ID);
    SetValue(node, SpStateIDColumn, AContext.SpState_ID);
    SetValue(node, SpOperIDColumn, AContext.SpOper_ID);
    SetValue(node, SpElementIDColumn, AContext.SpElement_ID);
    SetValue(node, SpIDColumn, AContext.SpElement_ID);
    SetValue(node, TableNameColumn, AContext.TableName);
    SetValue(node, SpTableNameColumn, AContext.SpTableName);
    SetValue(node, LookColumn1, OrNull(AContext.SpType_ID));
    SetValue(node, LookColumn2, OrNull(AContext.SpMainOper_ID));
    SetValue(node, LookColumn3, OrNull(AContext.SpState_ID));
    SetValue(node, LookColumn4, OrNull(AContext.SpOper_ID));
    SetValue(node, LookColumn5, OrNull(AContext.TableName));
    SetValue(node, LookColumn6, OrNull(AContext.SpElement_ID != 0 ? AContext.SpTableName : QString()));
    SetValue(node, LookColumn7, OrNull(ARow.Parent_ID));
    ResolveRight(node, AContext);
    return node;
}

void TUserRightsDynamicFrm::ResolveRight(QTreeWidgetItem* ANode, const TContext& AContext)
{
    // the right of the context's table; without one, the right that is not given per element
    const TRight* found = nullptr;
    for (const TRight& r :
        FRights.value(ContextKey(AContext.SpType_ID, AContext.SpMainOper_ID, AContext.SpState_ID, AContext.SpOper_ID))) {
        const bool match = AContext.TableName.isEmpty() ? r.SpTableName.isEmpty()
                                                        : r.TableName.compare(AContext.TableName, Qt::CaseInsensitive) == 0;
        if (match && !found)
            found = &r;
    }
    SetValue(ANode, RightIDColumn, found ? found->ID : 0);
    if (found)
        SetValue(ANode, MainIDColumn, found->Main_ID);
}

// Each call scans the whole catalogue for the children of ACatalogueParent. A fixed row passes its
// context on unchanged; a generator row makes a changed copy for each result row, so three result
// rows over two fixed children give three nodes with two children each.
bool TUserRightsDynamicFrm::BuildDynamicRightsTree(QTreeWidgetItem* AParent, int ACatalogueParent, const TContext& AContext)
{
    for (const TCatalogueRow& row : FCatalogue) {
        if (row.Parent_ID != ACatalogueParent)
            continue;
        if (row.Field < 0) {
            QTreeWidgetItem* node = AddNode(AParent, row, AContext);
            SetValue(node, IDColumn, row.ID);
            SetValue(node, NameColumn, row.Name);
            // a row of a context that names a table and a book gives its rights per element
            if (!AContext.TableName.isEmpty() && !AContext.SpTableName.isEmpty() && AContext.SpElement_ID == 0)
                AddElementNodes(node, AContext.TableName, AContext.SpTableName, QString(), AContext.SpType_ID, false,
                    [&](QTreeWidgetItem* AElement) {
                        const int element = Int(AElement, SpIDColumn);
                        TContext c = AContext;
                        c.SpElement_ID = element;
                        for (int col : {ParentIDColumn, AdmSpRightIDColumn, SpTypeIDColumn, SpMainOperIDColumn, SpStateIDColumn,
                                 SpOperIDColumn, LookColumn1, LookColumn2, LookColumn3, LookColumn4, LookColumn5, LookColumn7,
                                 RightIDColumn})
                            SetValue(AElement, col, Value(node, col));
                        // Replaces the parent key just copied. Were it left at the row's own
                        // Parent_ID, an element under a root row would hold 0 and RefreshPath
                        // would end its path at the element.
                        SetValue(AElement, ParentIDColumn, Value(node, IDColumn));
                        SetValue(AElement, SpElementIDColumn, element);
                        SetValue(AElement, LookColumn6, AContext.SpTableName);
                        SetValue(AElement, MainIDColumn, Value(node, MainIDColumn));
                    });
            if (!BuildDynamicRightsTree(node, row.ID, AContext))
                return false;
            continue;
        }
        QString sql;
        std::vector<std::pair<QString, Variant>> params;
        // Skipping here also leaves out the catalogue rows below this one, as they are reached
        // through the generated nodes.
        if (!GeneratorSQL(row.Generator, AContext, sql, params))
            continue; // a text that cannot be run safely gives no nodes
        std::unique_ptr<TOrmelClientDataSet> result;
        try {
            result = services::CreateTempDataSet(sql, true);
            for (const auto& [name, value] : params) {
                db::TParam* p = result->Params().FindParam(name);
                (p ? *p : result->Params().Add(name)).SetValue(value);
            }
            result->Open();
        } catch (const std::exception&) {
            continue; // an error in one generator skips it
        }
        for (result->First(); !result->Eof(); result->Next()) {
            TContext c = AContext;
            const int id = FieldInt(*result, "ID");
            switch (row.Field) {
            case 0: c.SpType_ID = id; break;
            case 1: c.SpMainOper_ID = id; break;
            case 2: c.SpState_ID = id; break;
            default:
                c.SpElement_ID = id;
                // An element query may also change the operation, table and book. A column it
                // lacks leaves the inherited value, whereas a column that is present but null
                // resets it to 0 or empty.
                if (result->FindField(QStringLiteral("SpOper_ID")))
                    c.SpOper_ID = FieldInt(*result, "SpOper_ID");
                if (result->FindField(QStringLiteral("TableName")))
                    c.TableName = FieldText(*result, "TableName");
                if (result->FindField(QStringLiteral("SpTableName")))
                    c.SpTableName = FieldText(*result, "SpTableName");
                break;
            }
            QString name = FieldText(*result, "Name");
            if (name.isEmpty())
                name = FieldText(*result, "Description");
            if (name.isEmpty())
                name = row.Generator;
            QTreeWidgetItem* node = AddNode(AParent, row, c);
            // Several nodes can come from one catalogue row, so the row's ID cannot identify them;
            // it stays in AdmSpRightIDColumn.
            SetValue(node, IDColumn, --NewIDForSp);
            SetValue(node, NameColumn, name);
            // Descends by the catalogue row's ID, not the node's generated one, since the children
            // are looked up in FCatalogue.
            if (!BuildDynamicRightsTree(node, row.ID, c))
                return false;
        }
    }
    return true;
}

} // namespace ormel::client::refbooks
