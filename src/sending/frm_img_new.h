#pragma once
// The picture box of the sending form's preview and of the picture viewer:
// it paints its picture fitted into its whole area and centred, never
// enlarged; and FrmImgNew ("Ver imagen"), the viewer that shows one picture
// scaled to the window and follows the window's size.

#include <QDialog>
#include <QImage>
#include <QWidget>

class CuadroImagen : public QWidget {
    Q_OBJECT
public:
    explicit CuadroImagen(QWidget *parent = nullptr);
    void setImagen(const QImage &imagen);
    const QImage &imagen() const { return imagen_; }
    void limpia() { setImagen(QImage()); }
    // Where the picture is painted (empty without one).
    QRectF Lugar() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QImage imagen_;
};

class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget *parent = nullptr);
    // The picture's path, absolute or relative to the pictures' folder; set before showing.
    QString pImagen;
    // Loads the picture of pImagen (a failure goes to the error box under "Load").
    void Form_Load();
    void Escalar_Imagen();

    CuadroImagen *Picture1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    bool cargado_ = false;
};
