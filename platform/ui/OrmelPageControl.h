#pragma once
// The page control of cards on which users add tabs of their own (design tabs), each holding a dock
// site for detail forms. The last tab is the new-tab page: choosing it asks for a caption, an alias
// and a position, and turns it into a design tab.
#include <QPointer>
#include <QTabWidget>
#include <functional>
#include <vector>

class QTabBar;

namespace ormel::ui {

// Makes the bar's scroll arrows follow its shown tabs only and move one shown tab at a time: Qt's own arrows
// count hidden tabs too, and a hidden tab sends the left one back to the start. The page control does it for
// its own bar; other tab widgets with hidden tabs call it for theirs.
void FollowShownTabs(QTabBar& ABar);

class TOrmelDesignTabSheet : public QWidget {
public:
    explicit TOrmelDesignTabSheet(QWidget* AParent = nullptr);
    const QString& Alias() const { return FAlias; }
    bool Validated = true;
    bool NeedCustomization() const { return FNeedCustomization; }
    QWidget* InnerDockSite() const { return FDockSite; }

private:
    friend class TOrmelPageControl;
    QString FAlias;
    bool FNeedCustomization = false;
    QWidget* FDockSite;
};

class TOrmelPageControl : public QTabWidget {
public:
    explicit TOrmelPageControl(QWidget* AParent = nullptr);
    ~TOrmelPageControl() override;

    bool DesignMode() const { return FDesignMode; }
    bool DesignCreatorPageExists() const { return FCreator != nullptr; }
    std::function<void(
        TOrmelPageControl&, TOrmelDesignTabSheet&, QString& ACaption, QString& AAlias, int& AIndex, bool& ACanCreate)>
        OnCreateDesignPage;
    std::function<void(TOrmelDesignTabSheet&)> OnEditDesignTabBtnClick;

    void InitDesignMode();
    void AddDesignCreatorPage();
    TOrmelDesignTabSheet& AddDesignPage(const QString& ACaption, const QString& AAlias, int APageIndex);
    void SetDesignInfo(TOrmelDesignTabSheet& APage, const QString& ACaption, const QString& AAlias, int AIndex);
    void BeginUpdatePages();
    bool EndUpdatePages();
    void EditDesignTab(QWidget* APage); // the tab's edit button
    std::vector<TOrmelDesignTabSheet*> DesignPages() const;

    // The check before the active page becomes AIndex: false refuses the change; raises the refusals.
    bool PageChanging(int AIndex);
    void SetCanInitDockSites(bool v);
    void InitPageDockSites(QWidget* APage);
    // Every tab's dock sites, with all their panels (the card's walk in mode 1).
    void InitAllPagesDockSites();

protected:
    void tabInserted(int AIndex) override;
    void tabRemoved(int AIndex) override;

private:
    // Only the current page takes updates: switching pages toggles updates on the stack, which otherwise walks
    // every widget of every page each time.
    void UpdateCurrentPageOnly();
    std::vector<QPointer<QWidget>> FResting; // pages whose updates this control turned off
    TOrmelDesignTabSheet* NewSheet(const QString& AName);
    void AddEditTabButton(TOrmelDesignTabSheet& APage); // on a design tab that is not the new-tab page
    void DesignPageShown(TOrmelDesignTabSheet& APage);
    // What showing the current page does: its dock sites, the focus and the forms of a design tab.
    void CurrentPageShown();
    // Frees a design tab without asking the new-tab page's questions when the current page moves.
    void RemoveDesignPage(TOrmelDesignTabSheet* APage);
    bool FDesignMode = false, FCanInitDockSites = false, FReverting = false;
    int FCurrent = -1;
    TOrmelDesignTabSheet* FCreator = nullptr;
};

} // namespace ormel::ui
