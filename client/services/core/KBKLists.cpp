/*
 * Narrows a look-up's list while its drop-down is open and removes the filter when it closes. An
 * event filter sees the key or click that opens the popup before the combo does, applies the rule
 * to the list dataset and reloads the combo; the popup's Hide event undoes it. The KBK version
 * builds its rule from a hook and a function that gives the register and contract kind.
 */
#include "client/services/core/KBKLists.h"

#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ormel::client::services {

TKBKListHooks& KBKListHooks()
{
    static TKBKListHooks hooks;
    return hooks;
}

namespace {

// Watches the editor's inner combo (made again when the editor is bound) and the popup it shows.
class TListPopupWatch : public QObject {
public:
    // The editor is the QObject parent, so the watch is deleted with it. A combo already present
    // is watched at once; later ones come through ChildPolished.
    TListPopupWatch(ui::TOrmelDBLookupComboBox* AEditor, std::function<bool(db::TDataSet&)> ANarrow)
        : QObject(AEditor)
        , FEditor(AEditor)
        , FNarrow(std::move(ANarrow))
    {
        AEditor->installEventFilter(this);
        Watch(ui::ChildOf<ui::TLookupCombo>(*AEditor));
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AObject == FEditor) {
            // a child is whole only once polished
            if (AEvent->type() == QEvent::ChildPolished)
                if (auto* combo = dynamic_cast<ui::TLookupCombo*>(static_cast<QChildEvent*>(AEvent)->child()))
                    Watch(combo);
            return false;
        }
        if (auto* combo = dynamic_cast<ui::TLookupCombo*>(AObject)) {
            if (OpensPopup(*AEvent))
                Narrow(*combo);
        } else if (AEvent->type() == QEvent::Hide && FNarrowed) {
            // FNarrowed keeps a filter set by other code from being cleared when this editor
            // narrowed nothing.
            Widen();
        }
        // False lets the event go on, so the combo still opens its list after the narrowing.
        return false;
    }

private:
    void Watch(ui::TLookupCombo* ACombo)
    {
        // The mark sits on the combo itself, so one met twice does not get the filter twice, and a
        // combo made anew starts unmarked.
        if (!ACombo || ACombo->property("KBKWatched").toBool())
            return;
        ACombo->setProperty("KBKWatched", true);
        ACombo->installEventFilter(this);
        // the drop-down's window hides when the list closes up
        ACombo->view()->window()->installEventFilter(this);
    }
    // Left click, F4 and Alt with Up or Down count as opening; a plain arrow key does not.
    static bool OpensPopup(const QEvent& AEvent)
    {
        if (AEvent.type() == QEvent::MouseButtonPress)
            return static_cast<const QMouseEvent&>(AEvent).button() == Qt::LeftButton;
        if (AEvent.type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(AEvent);
        return key.key() == Qt::Key_F4
            || ((key.key() == Qt::Key_Down || key.key() == Qt::Key_Up) && (key.modifiers() & Qt::AltModifier));
    }
    void Narrow(ui::TLookupCombo& ACombo)
    {
        db::TDataSet* list = ACombo.ListDataSet();
        if (!list || FEditor->ReadOnly())
            return;
        try {
            if (!FNarrow(*list))
                return;
        } catch (const std::exception&) {
            return; // the list as it was
        }
        FList = list;
        // Set only after the rule succeeded, and before LoadList rereads the list through the new
        // filter.
        FNarrowed = true;
        ACombo.LoadList();
    }
    void Widen()
    {
        FNarrowed = false;
        if (!FList)
            return;
        try {
            FList->SetFiltered(false);
            FList->SetFilter(QString());
        } catch (const std::exception&) {
        }
    }
    ui::TOrmelDBLookupComboBox* FEditor;
    std::function<bool(db::TDataSet&)> FNarrow;
    db::TDataSet* FList = nullptr;
    bool FNarrowed = false;
};

} // namespace

void AttachListNarrowing(ui::TOrmelDBLookupComboBox* AEditor, std::function<bool(db::TDataSet& AList)> ANarrow)
{
    if (AEditor && ANarrow)
        new TListPopupWatch(AEditor, std::move(ANarrow));
}

void AttachKBKDogTypeFilter(ui::TOrmelDBLookupComboBox* AEditor, std::function<std::pair<int, int>()> AArgs)
{
    if (!AArgs)
        return;
    AttachListNarrowing(AEditor, [args = std::move(AArgs)](db::TDataSet& AList) {
        // Looked up at each drop-down, so the hook may be set after the editor is attached.
        if (!KBKListHooks().FilterKBKByDogType)
            return false;
        const auto [reestr, dogType] = args();
        KBKListHooks().FilterKBKByDogType(&AList, reestr, dogType);
        return true;
    });
}

} // namespace ormel::client::services
