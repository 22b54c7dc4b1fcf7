// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartupMessages.h"

#include <QList>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// One message as Qt passed it, with the context's strings copied into owned byte arrays so the
// message can be replayed after the handler returns.
struct Held
{
    QtMsgType type;
    QByteArray category; // null where the message had none, which Qt prints differently from an empty one
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

QList<Held> g_held;
StartupMessages::Describe g_unavailable = nullptr;

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // A fatal message ends the process here with one line from the describe function and exit
    // status 1; std::_Exit runs no destructors or atexit handlers.
    if (type == QtFatalMsg) {
        const QString line = QStringLiteral("zorvane-help: %1\n").arg(g_unavailable());
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_held.append({type, QByteArray(context.category), QByteArray(context.file), QByteArray(context.function),
        context.line, text});
}

} // namespace

StartupMessages::StartupMessages(Describe unavailable)
{
    g_unavailable = unavailable;
    // The handler that was in place is kept so release() can restore it before replaying.
    m_previous = qInstallMessageHandler(hold);
}

StartupMessages::~StartupMessages()
{
    release();
}

void StartupMessages::release()
{
    // release() is called from main and again by the destructor; the flag makes the second call do
    // nothing.
    if (!m_holding)
        return;
    m_holding = false;
    qInstallMessageHandler(m_previous);
    // Swapping the list out empties the global first, so each held message goes out once, through
    // the restored handler.
    const QList<Held> held = std::exchange(g_held, {});
    for (const Held& m : held) {
        const auto text = [](const QByteArray& b) { return b.isNull() ? nullptr : b.constData(); };
        // Null fields turn back into null pointers, keeping a missing category distinct from an
        // empty one.
        const QMessageLogContext context(text(m.file), m.line, text(m.function), text(m.category));
        qt_message_output(m.type, context, m.text);
    }
}
