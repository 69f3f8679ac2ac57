#pragma once
// The rights window whose tree is generated: a row of the catalogue adm.SpUserRights may name a table
// or a query whose rows become nodes (register types, modes, states, classifier elements), and the
// catalogue rows below it are repeated under each of them. After the build it is the classic window.
//
// A generated node's rights are stored under the classic catalogue's right of its context (register,
// mode, state, operation, table) and its element, so the central rights check reads them as any other;
// a node whose context names no right is shown and cannot be granted.
#include "client/refbooks/UserRightsForm.h"

#include "core/Variant.h"

#include <QHash>
#include <utility>

namespace ormel::client::refbooks {

class TUserRightsDynamicFrm : public TUserRightsFrm {
public:
    explicit TUserRightsDynamicFrm(QWidget* AParent = nullptr);

    // The keys and names a generated node stands in; the generators' texts take them.
    struct TContext {
        int SpType_ID = 0, SpMainOper_ID = 0, SpState_ID = 0, SpOper_ID = 0, SpElement_ID = 0;
        QString TableName, SpTableName;
    };
    // The generator's text as run: "@SpType_ID@" and the other keys become bound parameters,
    // "@TableName@"/"@SpTableName@" plain identifiers only (false for any other name); a text not
    // beginning with "Select" reads the table it names.
    static bool GeneratorSQL(
        QString AText, const TContext& AContext, QString& ASQL, std::vector<std::pair<QString, Variant>>& AParams);

protected:
    bool BuildTree() override;
    int RightKey(const QTreeWidgetItem* ANode) const override;
    int BranchMainID(const QTreeWidgetItem* ANode) const override;

private:
    struct TCatalogueRow {
        int ID = 0, Main_ID = 0, Parent_ID = 0;
        QString Name;
        int Field = -1; // the generator's field: 0 type, 1 mode, 2 state, 3 element; -1 a fixed row
        QString Generator;
    };
    bool BuildDynamicRightsTree(QTreeWidgetItem* AParent, int ACatalogueParent, const TContext& AContext);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* AParent, const TCatalogueRow& ARow, const TContext& AContext);
    void ResolveRight(QTreeWidgetItem* ANode, const TContext& AContext);
    std::vector<TCatalogueRow> FCatalogue; // in Left_ID order
    struct TRight {
        QString TableName, SpTableName;
        int ID = 0, Main_ID = 0;
    };
    QHash<QString, std::vector<TRight>> FRights; // the classic rights by register, mode, state and operation
};

} // namespace ormel::client::refbooks
