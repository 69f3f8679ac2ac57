#pragma once
// The settings window "Параметры системы", declared in the form of client/forms: the user's client
// settings, the proxy, the look of the client and two administrator's commands. The choices go into the
// client configuration when the window goes; the scale and the fonts take effect at the next start, which
// the window says.
#include "client/startup/ProxySettings.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace ormel::client {

struct TOrmelClientConfig;

struct TSkinParaRec {
    QString SkinName;
    QString SkinFile; // the file name inside the skins folder
};

// The skins of the "*.skinres" files of a folder: each group of a file is one skin.
std::vector<TSkinParaRec> ReadSkinFiles(const QString& ASkinsDir);

// What a style choice sets: the four styles (-1 unchanged) and the four "Стиль ОС" boxes (-1 unchanged).
struct TStyleChoice {
    int Edit, Button, Grid, Tab;
    int EditNative, ButtonNative, GridNative, TabNative;
};
TStyleChoice StyleChoiceOf(int ACurrentStyleIdx);

class TConfigFrm : public QDialog {
public:
    // AAdministrator: a grand administrator (the two commands are theirs).
    TConfigFrm(TOrmelClientConfig& AConfig, bool AAdministrator, QWidget* AOwner = nullptr);
    ~TConfigFrm() override;

    QTabWidget* Tabs;
    QCheckBox *lookupCacheCB, *MainFilterCB, *StoreFilterCB, *goToSaveIDCB, *AutoCorrectCrossPeriodsCB, *LogModeCB,
        *AppartSubFormGroupCB, *ObjBalOnTabCB, *DogSubFormGroupCB, *CloseSubObjPanelCB, *DisableDefEndDatIskEtapCB,
        *DisableCheckFizINNCB, *ckShowAdvice, *ckShowNewVersionInfo;
    QComboBox *WithUNPRefreshItogThreadCB, *RefreshItogThreadPriorityCB;
    QSpinBox* cxSpinEdit1; // the scale
    QLineEdit *QADEPathEdit, *DirPostEdit, *SASPlanetPathEdit;
    QToolButton *QADEPathBtn, *SASPlanetPathBtn; // browse for the paths
    QComboBox *cbCurrentStyle, *cbCurrentSkin, *cbEditStyle, *cbButtonStyle, *cbGridStyle, *cbTabStyle, *cxComboBox3,
        *cbScrollBarStyle;
    QCheckBox *ckEditStyle, *ckButtonStyle, *ckGridStyle, *ckTabStyle;
    QLabel* ColorLabel;
    QPushButton *ColorBtn, *RestoreColorBtn;
    QFontComboBox *GridFontEdit, *cxFontNameComboBox1, *cxFontNameComboBox2;
    QSpinBox *GridFontSizeEdit, *cxSpinEdit2, *cxSpinEdit3;
    QLabel *GridFontSample, *GlobalFontSample, *EditFontSample;
    QPushButton *LMDButton1, *IndexingQuickFilterBtn, *CloseBtn;
    // " Настройки прокси ": the user's choice (TUserProxyType order) and the manual values
    QGroupBox* ProxyGroup;
    QRadioButton *NoProxyRB, *ServerProxyRB, *SystemProxyRB, *ManualProxyRB;
    QLineEdit *ProxyHostEdit, *ProxyUserEdit, *ProxyPassEdit;
    QSpinBox* ProxyPortEdit;
    // The logged-in server's properties for the server's choice; unset: the server names no proxy.
    TServerPropertyProc ServerProperty;

    std::vector<TSkinParaRec> FSkinFilesArray;
    QString FSkinFileName, FSkinName;
    int ChosenColor = 0;

    void FillSkins();
    void SkinChanged();
    void StyleChanged();
    // The questions and warnings of closing; False keeps the window open.
    bool CloseQuery();
    // Every control into the configuration and the proxy, then both saved (closing does it). A server
    // that cannot tell its proxy raises before anything is saved; a password the secret store cannot
    // keep raises after the rest is saved.
    void Store();
    // The proxy choice into the proxy settings, asking the server for its choice.
    void StoreProxy(TProxySettings& AProxy) const;
    // The questions and warnings of the window (tests answer them).
    std::function<int(const QString& AText)> AskColour; // 1 "Да", 2 "Нет", 3 "Отмена"
    std::function<void(const QString& AText)> Warn;
    std::function<void(const QString& AText)> ShowError;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void done(int AResult) override;

private:
    // The controls filled from the settings and wired, after the declared components are made.
    void FormCreate(bool AAdministrator);
    void FormCreateProxy();
    void DrawSample(int AGroup);
    QString FontsText() const;
    TOrmelClientConfig& FConfig;
    QString FInitFonts;
    bool FStored = false;
};

} // namespace ormel::client
