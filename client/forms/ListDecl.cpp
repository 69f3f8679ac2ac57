/*
 * Turns a column declaration into settings on the dataset's fields and positions in the view's
 * header. Both functions prepare the fields first, then hand the dataset to the view, and move
 * header sections last, because the sections come from the model built over those fields. The
 * grid's model leaves undeclared fields out, while the tree's model keeps them as hidden sections.
 */
#include "client/forms/ListDecl.h"

#include "db/DataSet.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>

namespace ormel::client::forms {

void ApplyListDecl(const TListDecl& ADecl, ui::TOrmelGridDBTableView& AView, db::TDataSet& ADataSet)
{
    for (db::TField* f : ADataSet.Fields())
        f->SetVisible(false);
    for (const TListColumn& c : ADecl.Columns) {
        db::TField& f = ADataSet.FieldByName(QString::fromLatin1(c.Field));
        f.SetVisible(true);
        if (!c.Caption.isEmpty())
            f.SetDisplayLabel(c.Caption);
        if (c.Width > 0)
            f.SetDisplayWidth(c.Width);
    }
    // Runs after the declared columns, so a field named in both lists ends up hidden. A name the
    // dataset lacks is passed over.
    for (const QString& h : ADecl.HiddenFields)
        if (db::TField* f = ADataSet.FindField(h))
            f->SetVisible(false);
    for (const TListColumn& c : ADecl.Columns)
        if (c.Flag)
            AView.Model().SetFieldKind(QString::fromLatin1(c.Field), ui::TValueKind::vkFlag);
    // the model's columns are the visible fields: made again, also for the dataset it already shows (a reopened
    // dataset shows every field of its new fields until then)
    AView.SetDataSet(&ADataSet);
    // the columns follow the fields' order; the declared order is the visual one
    QHeaderView* header = AView.header();
    // Counts only the columns placed, so one without a section leaves no gap. With sections A, B,
    // C and the declared order C, A, the first move takes C from 2 to 0, giving C, A, B; A then
    // already stands at 1.
    int visual = 0;
    for (const TListColumn& c : ADecl.Columns) {
        const QString name = QString::fromLatin1(c.Field);
        for (int logical = 0; logical < AView.Model().columnCount(); ++logical)
            if (AView.Model().Field(logical) == ADataSet.FindField(name)) {
                header->moveSection(header->visualIndex(logical), visual++);
                break;
            }
    }
    AView.Loaded();
}

void ApplyTreeListColumns(const std::vector<TListColumn>& AColumns, ui::TOrmelDBTreeList& ATree, db::TDataSet& ADataSet)
{
    // Visible here means present in the model; which columns the user sees is settled by the
    // header sections below.
    for (db::TField* f : ADataSet.Fields())
        f->SetVisible(true);
    for (const TListColumn& c : AColumns)
        if (db::TField* f = ADataSet.FindField(QString::fromLatin1(c.Field)); f && !c.Caption.isEmpty())
            f->SetDisplayLabel(c.Caption);
    ATree.SetDataSet(&ADataSet, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    const ui::TDataSetModel& model = *ATree.TreeModel()->Source();
    QHeaderView* header = ATree.header();
    for (int c = 0; c < model.columnCount(); ++c)
        header->setSectionHidden(c, true);
    int visual = 0;
    for (const TListColumn& c : AColumns) {
        const int logical = model.ColumnOfField(QString::fromLatin1(c.Field));
        // A declared field without a model column is skipped and uses up no visual position.
        if (logical < 0)
            continue;
        header->setSectionHidden(logical, false);
        header->moveSection(header->visualIndex(logical), visual++);
    }
}

} // namespace ormel::client::forms
