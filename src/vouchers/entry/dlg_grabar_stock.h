#pragma once
// "Grabar stock": posts the articles grid of the lines window to stock. Asks
// the voucher's key (type, id, complement), its date, the warehouse and the
// destination of a transfer, the motive, the origin voucher and the mode
// (immediate: written now; batch: the statements shown and then run in one
// transaction). "Grabar" posts, with the calling window disabled meanwhile,
// and shows the rows and entry written or the batch text. Opened from the
// lines window.

#include "vouchers/entry/posteo_stock.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class DlgGrabarStock : public QDialog {
    Q_OBJECT
public:
    // `postea` posts a request and gives the text to show; false on error.
    using Postea = std::function<bool(const PedidoPosteo &, QString &)>;
    DlgGrabarStock(const QString &TC, Postea postea, QWidget *parent = nullptr);

    PedidoPosteo pedido() const;
    void setPedido(const PedidoPosteo &p);

    // The button's command.
    bool Grabar();
    QString textoMostrado() const;
    QPushButton *botonGrabar() const { return grabar_; }

private:
    Postea postea_;
    QLineEdit *tc_, *id_, *complemento_, *fecha_, *deposito_, *destino_, *motivo_, *tcOrigen_, *cpteOrigen_;
    QCheckBox *transferencia_;
    QRadioButton *inmediato_, *lote_;
    QPlainTextEdit *texto_;
    QPushButton *grabar_;
};
