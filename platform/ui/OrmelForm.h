#pragma once
// The base of every window of the client: its settings object (OrmelProperties), Enter acting as Tab,
// a program-wide scale applied when the form is made, a program-wide correction for the window frame
// of the current look, embedding into panels and dock panels, a one-time view initialisation just
// before the form is first shown (grids restore their layouts), and the pending editor value posted
// when the form is asked to close.
#include <QDialog>

class QActionGroup;
#include <functional>

namespace ormel::ui {

class TOrmelCustomForm;
class TOrmelCustomCardForm;
struct TOrmelStyleContainer;

// The form's settings: its register, its stored layout, its mode. The card and list classes set them.
class TOrmelFormProperties {
public:
    explicit TOrmelFormProperties(TOrmelCustomForm& AOwner)
        : FOwner(AOwner)
    {
    }
    int Reestr = 0;
    int ParentReestr = 0;
    int Mode = 0;
    int ReestrMenuID = 0; // the register-tree node a card was opened from; 0 for none
    QString StorageName;
    bool AutoRestoreForm = false;
    bool AutoStoreForm = false;
    TOrmelStyleContainer* StyleContainer = nullptr; // the look to apply; none: no style pass
    std::function<void(TOrmelFormProperties&)> OnInitComponentCfg;

    // The corrections when the form is loaded: the style pass, the grid columns, then OnInitComponentCfg.
    void InitComponentCfg();
    void UpdateComponentsStyle();
    // The window's position and size under StorageName (kind 0); errors are swallowed, a layout that
    // cannot be kept is no reason to keep a window from opening or closing.
    void StoreForm();
    void RestoreForm();

private:
    TOrmelCustomForm& FOwner;
};

class TOrmelCustomForm : public QDialog {
public:
    explicit TOrmelCustomForm(QWidget* AParent = nullptr);
    ~TOrmelCustomForm() override;

    TOrmelFormProperties& OrmelProperties() { return FProperties; }
    bool EnterAsTab = false;
    // The form's shortcuts; suspended while the form is embedded, so they do not act in the host window.
    QActionGroup* ActionList = nullptr;
    int ScalePrc() const { return FScalePrc; }
    bool IsEmbedded() const { return FIsEmbedded; }
    bool FormViewInited() const { return FFormViewInited; }

    std::function<void(TOrmelCustomForm&)> OnEmbed;
    std::function<void(TOrmelCustomForm&)> OnBeforeInitView, OnAfterInitView;
    std::function<void(QWidget* ADockPanel, bool AActive)> OnParentDockActivate;
    std::function<void(QWidget* APage)> OnParentDockPageShow;

    // Height and width without the frame correction of the current look.
    int FormHeight() const;
    int FormWidth() const;
    void SetFormHeight(int v);
    void SetFormWidth(int v);

    // Ends the design: settings passes, the program's scale, the stored layout. The window classes
    // call it at the end of their constructor.
    void Loaded();
    void SetScaling(int ANewScale);
    void Embed();
    virtual bool CheckFormAvailableForReestr(int AReestr, const QString& AAlias);
    virtual bool CheckFormAvailable(TOrmelCustomCardForm& ACard, const QString& AAlias);
    // The widget a dock panel takes; a form that docks only an inner part returns it.
    virtual QWidget* GetEmbeddingControl() { return this; }
    virtual int ShowModal();
    // Writes the focused editor's pending value; false keeps the form open.
    virtual bool CloseQuery();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void InitFormView();

private:
    TOrmelFormProperties FProperties;
    int FScalePrc = 100;
    bool FIsEmbedded = false, FFormViewInited = false;
};

class TOrmelForm : public TOrmelCustomForm {
public:
    using TOrmelCustomForm::TOrmelCustomForm;
};

// The frame corrections behind FormHeight/FormWidth; moves and grows every bordered form on the
// screen by the change so that their client areas stay.
void SetFormSizeCorrection(int AHeightCorrection, int AWidthCorrection);
int FormHeightCorrection();
int FormWidthCorrection();

} // namespace ormel::ui
