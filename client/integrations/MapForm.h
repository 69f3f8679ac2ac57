#pragma once
// The map window (TMapFrm, "Карты"): four web maps in the embedded browser, one tab each: the Yandex map
// search and the Google map for the object's address, the municipality's GIS web map ("ГеоИС") on the
// object's card and layer, and the public cadastral map on its cadastral number. A card embeds it under
// the alias "Map" with its tabs; the main window keeps one in its map panel, tabs hidden, and opens the
// page of the chosen tree node.
//
// The GIS web map talks back by loading addresses of its own: /tervo/opencard/<id>/ opens an object's
// card, /api/sample/?ids=<id,id> a list of objects, /tervo/addcard/<GIS id> a new land card for a GIS
// object. The browser's callback only records the command; CommandTimer runs it on the next turn of the
// event loop, outside the browser.
#include "client/integrations/EmbeddedBrowser.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QSet>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace ormel::client::integrations {

// The hosts of the outside map services, under [Maps] of the client's settings file.
struct TMapHosts {
    QString YandexSearch = QStringLiteral("https://yandex.ru/maps");
    QString Yandex = QStringLiteral("https://yandex.ru");
    QString Google = QStringLiteral("https://www.google.ru");
    QString PKKR = QStringLiteral("http://pkk.rosreestr.ru");
    QString GisTiles; // the tile source of the program's GIS map page; none by default
};
TMapHosts ReadMapHosts(const QString& AIniFile);

// What the window asks of the rest of the program; the program fills these with its openers.
struct TMapFormCalls {
    std::function<QString()> GeoISMapURL; // the GIS web map's address with the user's key; empty: none
    std::function<void(int AObjID)> ShowObjectCard; // the object's card, its register asked of the server
    std::function<void(const QString& AWhere, const QString& ACaption)> ShowObjList;
    std::function<void(int ADatumID)> AddObjCardFromGIS; // a new land card for the GIS object
    std::function<bool(const QString& AFullKNum, QString& AURL)> RosreestrMapUrl;
    std::function<TMapHosts()> Hosts;
};
TMapFormCalls& MapFormCalls();

// The web GIS the outside register's automation object shows a cadastral number on is, here, the
// department's GIS web map: a map window of its own on the record with that number, above the asking
// card. Raises for a number that is not one.
void ShowNumberOnGISMap(const QString& AFullKNum);

// The proxy kind the browser is given for the client's proxy settings.
int GetBrowserProxyKind(int AUserProxyType, int AServerProxyType);

class TMapFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm {
public:
    explicit TMapFrm(QWidget* AParent = nullptr);
    ~TMapFrm() override;

    // Embedded in a card under "Map": the card's record gives the address, number and object.
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // MapKind 1 Yandex, 2 Google, 3 GIS web map, 4 public cadastral map, -1 the first shown tab; any other
    // the Yandex map. RM is the register-tree node (0 none).
    void Init(
        int MapKind, bool ShowTabs, const QString& ObjID, int RM, int SpTypeID, const QString& AdrStr, const QString& FullKNum);
    // The main window's map panel: the map kind of its tree node, tabs hidden, the objects of its list.
    bool InitInMainForm(int MapKind, bool Flag, const QString& MapAddress, int ObjType, int MapRM, const QString& ObjIDs);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    QWidget* GetEmbeddingControl() override;

    void ChromiumPrint(const TBrowserRef& BsrPointer);
    void ChromiumRefresh(const TBrowserRef& BsrPointer);
    // After a land card started from a GIS object was saved: the GIS map learns the record.
    void DatumLinkObj(int OLVID, int DATUMID, int SpReestrID);
    void RefreshDatumMap(bool WithRefresh);
    void SaveCard();
    int DatumBeforeLoadResource(const QString& AURL);
    void DatumAddressChange(const QString& AURL);
    void PageControlChange();
    void CommandTimerTimer();
    void Timer1Timer();
    void RefreshBtnClick();
    void PrintBtnClick();
    void Datum1BtnClick();

    QTabWidget* PageControl = nullptr;
    QWidget *DatumTab = nullptr, *YandexTab = nullptr, *GoogleTab = nullptr, *PKKRTab = nullptr;
    QWidget *DatumPanel = nullptr, *YandexPanel = nullptr, *GooglePanel = nullptr, *PKKRPanel = nullptr;
    QWidget* DatumURLPanel = nullptr;
    QLineEdit* DatumURLEdit = nullptr;
    QPushButton* Datum1Btn = nullptr;
    QAction *PrintAction = nullptr, *RefreshAction = nullptr; // the header buttons "Печать" and "Обновить"
    QTimer *CommandTimer = nullptr, *Timer1 = nullptr;

    ui::TOrmelCustomCardForm* Card = nullptr;
    bool CanEventPageControlChange = false;
    int OpenCardObjID = 0, DATUMAddObjID = 0;
    QString ShowObjListID;
    QString DatumOpenCardStr, DatumShowObjListStr, DatumAddCardStr;
    QString FormCaption;
    int InitRM = 0;
    TBrowserRef wbDatum, wbYandex, wbGoogle, wbPKKR;
    TBrowserRef ActiveWB;
    int MapKind = 0;
    QString iurlDatum, iurlYandex, iurlGoogle, iurlPKKR;
    QString InitObjID;
    int InitSpTypeID = 0;
    QString InitAdrStr, InitFullKNum;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void FormCreate();
    void OrmelFormShow();
    void OrmelFormEmbed();
    void OrmelFormParentDockPageShow();
    void OrmelFormDestroy();
    int GetActiveLayerID();
    void LoadTab(QWidget* ATab);
    // The tab's browser, made on first use in its panel, and the address loaded when it changed.
    TBrowserRef& EnsureBrowser(TBrowserRef& ABrowser, QWidget* APanel, bool AWithCallbacks);
    bool LoadWhenChanged(const TBrowserRef& ABrowser, QString& ALastURL, const QString& AURL);
    QString GeoISBase();
    // The map's tabs are on the page their card shows; the card's pages are watched until they are.
    bool ShownInItsPages() const;
    void WatchItsPages();
    QSet<QObject*> FWatchedPages;
    QString FGeoISBase;
    bool FGeoISRead = false;
};

} // namespace ormel::client::integrations
