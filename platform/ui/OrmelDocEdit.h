#pragma once
// The document link of a card record: a caption, a combo that shows the linked document as
// "№ %NDOC% от %DDOC%" from the record (or, with a list of linked documents, the documents and a
// badge with their number), a button that links a document and one that removes the link. The cards
// do the choosing of a document in OnChoiceClick.
#include "ui/OrmelEditors.h"

#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QToolButton;

namespace ormel::ui {

class TOrmelDocEdit;

using TDocEditNotify = std::function<void(QObject* ASender)>;

struct TOrmelButtonsOptions {
    TDocEditNotify OnChoiceClick, OnDeleteClick; // the sender is the inner combo
    QString ChoiceHint = QStringLiteral("Привязать документ");
    QString DeleteHint = QStringLiteral("Удалить привязку к документу");
    const std::vector<QIcon>* Images = nullptr; // none: the style's icons
    int ChoiceImageIndex = 0;
    int DeleteImageIndex = 2;
    // An action behind a button runs in place of its click event; the button follows its enabled state.
    QAction* ChoiceAction = nullptr;
    QAction* DeleteAction = nullptr;
};

// The look of the caption label.
struct TOrmelCaptionOptions {
    bool AutoSize = true; // as wide as its text; otherwise Width
    QFont Font;
    int Width = 0;
};

// The combo of the document editor: no typing, the list only while its drop-down button shows.
class TOrmelDocLookupComboBox : public TOrmelDBLookupComboBox {
public:
    explicit TOrmelDocLookupComboBox(TOrmelDocEdit& AOwner, QWidget* AParent = nullptr);
    QString DisplayText() const; // what the combo shows for the current record
    bool DropDownVisible() const { return FDropDownVisible; }
    void SetDropDownVisible(bool v);
    void RefreshText();

protected:
    void ShowFieldValue() override;

private:
    TOrmelDocEdit& FOwner;
    bool FDropDownVisible = true;
};

class TOrmelDocEdit : public QWidget {
public:
    explicit TOrmelDocEdit(QWidget* AParent = nullptr);
    ~TOrmelDocEdit() override;

    QLabel* SubLabel() const { return FLabel; }
    TOrmelDocLookupComboBox* DocEdit() const { return FCombo; }
    QString Caption() const;
    void SetCaption(const QString& v);
    TOrmelCaptionOptions CaptionOptions() const; // read from the label
    void SetCaptionOptions(const TOrmelCaptionOptions& v); // applied to the label, then OnCaptionOptionsChange
    std::function<void(TOrmelDocEdit&)> OnCaptionOptionsChange;
    // The inner combo's validation (the sender is the combo).
    void SetOnValidate(std::function<void(QObject*, Variant&, QString&, bool&)> v) { FCombo->OnValidate = std::move(v); }

    // the data binding of the inner combo
    void SetDataSource(db::TDataSource* v);
    void SetDataField(const QString& v);
    db::TDataSource* DataSource() const { return FCombo->DataSource(); }

    QString NDocFieldName, DDocFieldName;
    bool CanChangeValue = true;
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v); // empty: back to the default
    static QString DefaultDisplayFormat() { return QStringLiteral("№ %NDOC% от %DDOC%"); }
    bool ReadOnly() const { return FCombo->ReadOnly(); }
    void SetReadOnly(bool v);

    TOrmelButtonsOptions& ButtonOptions() { return FButtons; }
    void ApplyButtonOptions(); // hints, images and actions after a change of ButtonOptions
    bool DeleteCanEnabled() const { return FDeleteCanEnabled; }
    void SetDeleteCanEnabled(bool v);
    bool ChoiceCanEnabled() const { return FChoiceCanEnabled; }
    void SetChoiceCanEnabled(bool v);
    bool ChoiceEnabled() const;
    bool DeleteEnabled() const;
    QToolButton* ChoiceButton() const { return FChoice; }
    QToolButton* DeleteButton() const { return FDelete; }

    // Multi-document mode: the list of the linked documents (set: multi-document mode).
    bool MultiMode() const { return FMultiMode; }
    void SetMultiMode(bool v);
    void SetListSource(db::TDataSource* AList, const QString& AKeyFieldNames, const QString& AListFieldNames);
    db::TDataSource* ListSource() const { return FListSource; }
    QString DocsCountText() const { return FDocsCountText; }
    QLabel* Badge() const { return FBadge; }

    void SetFocus();
    // The buttons' clicks, as the user makes them.
    void ChoiceClick();
    void DeleteClick();

private:
    class TListLink;
    friend class TOrmelDocLookupComboBox;
    db::TDataSet* EditedDataSet() const;
    db::TDataSet* ListDataSet() const;
    void RemoveLink();
    void UpdateButtons();
    void ListDataChanged();

    QLabel* FLabel;
    QLabel* FBadge;
    TOrmelDocLookupComboBox* FCombo;
    QToolButton *FChoice, *FDelete;
    TOrmelButtonsOptions FButtons;
    std::unique_ptr<TListLink> FListLink;
    db::TDataSource* FListSource = nullptr;
    QString FDisplayFormat = DefaultDisplayFormat();
    QString FDocsCountText;
    bool FDeleteCanEnabled = true, FChoiceCanEnabled = true, FMultiMode = true;
    std::vector<QMetaObject::Connection> FActionWatches;
};

} // namespace ormel::ui
