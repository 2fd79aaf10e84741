#include "ui/ProgramResources.h"

#include <cstdio>

#include <QApplication>
#include <QFile>

namespace {

// Largest resource text we read; the program's own files are a few kilobytes.
constexpr qint64 kMaxResourceTextBytes = 1 << 20;

DialogTemplates LoadCompiledTemplates() {
    InitProgramResources();
    QFile file(QStringLiteral(":/dialogs.dlg"));
    DialogTemplates templates;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxResourceTextBytes) {
        templates.error = "the compiled-in dialog templates cannot be read";
    } else {
        const QByteArray text = file.readAll();
        templates = ParseDialogTemplates(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
    if (!templates.error.empty()) {
        std::fprintf(stderr, "ondulix: dialog templates: %s\n", templates.error.c_str());
        templates.dialogs.clear();
    }
    return templates;
}

}  // namespace

void InitProgramResources() {
    // Resources of a static library must be registered by name, outside any namespace.
    Q_INIT_RESOURCE(ondulix);
}

void SetApplicationIdentity() {
    InitProgramResources();
    QCoreApplication::setOrganizationName(QStringLiteral("Ondulix"));
    QCoreApplication::setApplicationName(QStringLiteral("Ondulix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ONDULIX_VERSION));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QGuiApplication::setWindowIcon(ProgramIcon());
    }
}

const DialogTemplates& ProgramDialogTemplates() {
    static const DialogTemplates templates = LoadCompiledTemplates();
    return templates;
}

QIcon ResourceIcon(const QString& name) {
    InitProgramResources();
    const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".png");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon ProgramIcon() {
    return ResourceIcon(QStringLiteral("ondulix"));
}
