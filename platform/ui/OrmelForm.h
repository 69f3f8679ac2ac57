#pragma once
// The base of every window of the client: its settings object (OrmelProperties), Enter acting as Tab,
// a program-wide scale applied when the form is made, a program-wide correction for the window frame
// of the current look, embedding into panels and dock panels, a one-time view initialisation just
// before the form is first shown (grids restore their layouts), and the pending editor value posted
// when the form is asked to close.
#include <QByteArray>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;

namespace ormel::ui {

class TOrmelCustomForm;
class TOrmelCustomCardForm;
struct TOrmelStyleContainer;

// Which properties of which components of a form are saved with its settings. The window's own place
// and size are always among them; a form adds what else it keeps (a splitter's sizes, a chosen option).
class TFormStorage {
public:
    struct TItem {
        QString Name; // unique within the form: "Splitter1.Sizes"
        std::function<QVariant()> Get;
        std::function<void(const QVariant&)> Set;
    };
    void Add(const QString& AName, std::function<QVariant()> AGet, std::function<void(const QVariant&)> ASet);
    // A Qt property of a component, named "<object name>.<property>".
    void Add(QObject& AComponent, const char* AProperty);
    const std::vector<TItem>& Items() const { return FItems; }

private:
    std::vector<TItem> FItems;
};

// The export entries of one popup menu of a form; the service layer adds and fills them.
struct TOrmelDynMenuItem {
    QAction* ExportAll = nullptr;
    QAction* ExportSelected = nullptr;
};
struct TOrmelDynMenu {
    std::vector<TOrmelDynMenuItem> Items;
    int Count() const { return int(Items.size()); }
    int AddDynamicMenuItem() // the index of the new last entry
    {
        Items.emplace_back();
        return Count() - 1;
    }
    TOrmelDynMenuItem& operator[](size_t AIndex) { return Items[AIndex]; }
};

using TFormStorageEvent = std::function<void(const QString& AStorageName, QByteArray& AStream)>;

// The form's settings: its register, its stored layout, its mode. The card and list classes set them.
class TOrmelFormProperties {
public:
    explicit TOrmelFormProperties(TOrmelCustomForm& AOwner)
        : FOwner(AOwner)
    {
    }
    // The register the form works for; a change is told to OnReestrChange.
    int Reestr() const { return FReestr; }
    void SetReestr(int v);
    std::function<void(TOrmelFormProperties&)> OnReestrChange;
    int ParentReestr = 0;
    int Mode = 0;
    int ReestrMenuID = 0; // the register-tree node a card was opened from; 0 for none
    QString FormStorageFileName; // empty: the form stores nothing
    TFormStorage& FormStorage() { return FFormStorage; }
    TOrmelDynMenu DynamicMenuItems; // the form's export menu entries
    bool AutoRestoreForm = false;
    bool AutoStoreForm = false;
    TOrmelStyleContainer* StyleContainer = nullptr; // the look to apply; none: no style pass
    std::function<void(TOrmelFormProperties&)> OnInitComponentCfg;
    // The form's own loader and saver, in place of the program-wide hooks.
    TFormStorageEvent OnRestoreFromStorage, OnStoreToStorage;

    // The corrections when the form is loaded: the style, skin-size and editor-image passes, the grid
    // columns, then OnInitComponentCfg.
    void InitComponentCfg();
    void UpdateComponentsStyle();
    void UpdateComponentsSkinSize();
    void SetEditImage();
    void SetDateEditImage() { SetEditImage(); }
    // The listed properties under FormStorageFileName (kind 0). A failure is told to the user and the
    // form goes on opening or closing; bytes of another format are no failure (the design values stay).
    void StoreForm();
    void RestoreForm();
    // A form's data of its own under a name of its choice, through the same handlers.
    void StoreCustomFormData(const QString& AStorageName, QByteArray& AStream);
    void RestoreCustomFormData(const QString& AStorageName, QByteArray& AStream);

private:
    TOrmelCustomForm& FOwner;
    int FReestr = 0;
    TFormStorage FFormStorage;
};

class TOrmelCustomForm : public QDialog {
public:
    explicit TOrmelCustomForm(QWidget* AParent = nullptr);
    ~TOrmelCustomForm() override;

    TOrmelFormProperties& OrmelProperties() { return FProperties; }
    const TOrmelFormProperties& OrmelProperties() const { return FProperties; }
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
    void setVisible(bool AVisible) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void InitFormView();
    // Headers told to keep still and painting off while the window hides; the headers' old states.
    std::vector<std::pair<QPointer<QHeaderView>, bool>> HoldStillForHiding();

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
