#include "ui/ProgramResources.h"

#include <cstdio>
#include <optional>
#include <string>

#include <QApplication>
#include <QFile>

namespace {

// Largest resource text we read; the program's own files are a few kilobytes.
constexpr qint64 kMaxResourceTextBytes = 1 << 20;

// The text of a compiled-in resource file; nothing when it is missing or larger than any of ours.
std::optional<std::string> CompiledText(const QString& path) {
    InitProgramResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxResourceTextBytes) {
        return std::nullopt;
    }
    return file.readAll().toStdString();
}

DialogTemplates LoadCompiledTemplates() {
    DialogTemplates templates;
    if (const std::optional<std::string> text = CompiledText(QStringLiteral(":/dialogs.dlg"))) {
        templates = ParseDialogTemplates(*text);
    } else {
        templates.error = "the compiled-in dialog templates cannot be read";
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

CommandTable ProgramCommandTable() {
    if (const std::optional<std::string> text = CompiledText(QStringLiteral(":/commands.txt"))) {
        return ParseCommandTable(*text);
    }
    CommandTable failed;
    failed.error = "the command table is missing from the program";
    return failed;
}

const DialogTemplates& ProgramDialogTemplates() {
    static const DialogTemplates templates = LoadCompiledTemplates();
    return templates;
}

QIcon ResourceIcon(const QString& name) {
    InitProgramResources();
    // Drawn icons stay crisp at any scale; a bitmap serves where there is no drawing.
    for (const char* suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/icons/") + name + QLatin1String(suffix);
        if (QFile::exists(path)) {
            return QIcon(path);
        }
    }
    return {};
}

QIcon ProgramIcon() {
    return ResourceIcon(QStringLiteral("ondulix"));
}
