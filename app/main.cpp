#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Salvern : IQ Conversion");
    w.showMaximized();
    return app.exec();
}
