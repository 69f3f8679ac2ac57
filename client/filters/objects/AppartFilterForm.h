#pragma once
// The search and filter window of the property objects (premises, buildings, rooms, other estate,
// movable property, shares): some hundred and thirty criteria on seventeen pages, each a row of its
// table; the conditions on the object row itself, then one Exists per kind of related row, the special
// conditions fed by other filter windows, the flags, property control and quick search, and the last
// steps every filter window shares. Registered as TAppartFilterFrm with Init(RM), the tree item.
#include "client/filters/objects/FilterWindow.h"

namespace ormel::client::filters::objects {

class TAppartFilterFrm : public TObjectFilterWindow {
public:
    explicit TAppartFilterFrm(QWidget* AParent = nullptr);

    bool Init(int RM) override;
    // The window for the item (pages, captions, presets); also what the rooms/building buttons run on
    // the second window they open.
    void PrepareForm() override;
    bool BuildFilterProc(TFilterType Mode) override;
    void ClearFilterEdits(bool FullClear) override;
    QString SpecialConditionsItem() const override { return QStringLiteral("sAppartTable"); }

    QString BalansOwnerCaption = QStringLiteral("Балансодержатель");
    // The object kind the technical indicators were listed for.
    int InitUroven = 0;
    // Whether the item overlaps, lies within or is the tree item of the work name; the program asks the
    // register tree, a test may answer for it.
    std::function<bool(const QString& AHow, const QString& AWorkName)> ItemIs;
    // The first register of the tree item of a work name (the special conditions of rooms and buildings).
    std::function<int(const QString& AWorkName)> FirstReestrOf;

protected:
    void PageChanged(QWidget* APage) override;
    QString QuickFilterInfo() const override;
    QString RowCaption(const QString& AEdit) const override;

private:
    bool Is(const char* AHow, const char* AWorkName) const;
    QString ContainedCaption() const;
    QString ContainingCaption() const;
};

} // namespace ormel::client::filters::objects
