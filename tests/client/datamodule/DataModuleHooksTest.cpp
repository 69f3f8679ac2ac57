// What the data module does to its datasets when it is made, whether they are built before or after.
#include "client/datamodule/DataModuleHooks.h"
#include "client/datamodule/DataSetFactory.h"
#include "client/foundation/OrmelClientDataSet.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::datasets;

TEST(DataModuleHooks, ReconcileAndMasterDeleteHandlersWhereNoneAndDerivedContractFields)
{
    TCatalogueDataSets sets(nullptr);
    // built before the module is made, with handlers of their own
    TOrmelClientDataSet& own = sets.ClientDataSet(QStringLiteral("TempCDS"));
    int ownCalls = 0;
    own.OnReconcileError
        = [&](db::TClientDataSet&, const db::EReconcileError&, db::TUpdateKind, db::TReconcileAction&) { ++ownCalls; };
    db::TDataSet& zonaMaster = sets.DataSet(QStringLiteral("ArObjCDS_"));
    int masterOwn = 0;
    zonaMaster.BeforeDelete = [&](db::TDataSet&) { ++masterOwn; };
    const int fieldsBefore = sets.DataSet(QStringLiteral("ArendaCDS")).Fields().Count();

    std::vector<QString> deleted;
    DataModuleCreate(sets, {[&](db::TDataSet& AMaster) { deleted.push_back(AMaster.Name()); }});
    EXPECT_TRUE(sets.DataSet(QStringLiteral("AdmReestrMDS")).Active());
    EXPECT_TRUE(sets.DataSet(QStringLiteral("AdmMenuMDS")).Active());

    // the ten without a handler of their own get the module's; a dataset with one keeps it
    for (const char* name : {"UNachPlatCDS_", "FormulaImpCDS", "MassOperCDS", "MassOperProtocolCDS", "UserLogsCDS",
             "krNachPlatCDS_", "UnivarsalStoredProc", "AttributeCDS", "SpAttributeCDS"})
        EXPECT_TRUE(bool(sets.ClientDataSet(QString::fromLatin1(name)).OnReconcileError)) << name;
    db::TReconcileAction action {};
    own.OnReconcileError(own, db::EReconcileError(QStringLiteral("x"), 0), db::ukModify, action);
    EXPECT_EQ(ownCalls, 1);

    // a detail built later: its master without a delete handler deletes the detail rows first
    sets.DataSet(QStringLiteral("_KoefCDS"));
    EXPECT_EQ(masterOwn, 0);
    zonaMaster.BeforeDelete(zonaMaster);
    EXPECT_EQ(masterOwn, 1) << "a master with its own handler keeps it";
    EXPECT_TRUE(deleted.empty());
    sets.DataSet(QStringLiteral("_FDocsCDS"));
    db::TDataSet& formula = sets.DataSet(QStringLiteral("FormulaCDS"));
    ASSERT_TRUE(bool(formula.BeforeDelete));
    formula.BeforeDelete(formula);
    EXPECT_EQ(deleted, (std::vector<QString> {QStringLiteral("FormulaCDS")}));

    // the derived contract datasets carry the base's fields, as calculated ones where they lack them
    db::TDataSet& arenda = sets.DataSet(QStringLiteral("ArendaCDS"));
    EXPECT_EQ(arenda.Fields().Count(), fieldsBefore);
    for (const char* derived : {"NalogCDS", "ZalogCDS"}) {
        db::TDataSet& d = sets.DataSet(QString::fromLatin1(derived));
        for (const db::TField* f : arenda.Fields())
            if (f->DataType() != TFieldType::ftDataSet) {
                EXPECT_TRUE(d.FindField(f->FieldName())) << derived << "." << f->FieldName().toStdString();
            }
    }
}
