// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "PageDescription.h"
#include "PagerGeometry.h"
#include "PngRows.h"
#include "Resources.h"
#include "TAdvOfficePager.h"
#include "TImage.h"
#include "TLabel.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

namespace {

QString joinLines(std::span<const std::u16string_view> lines)
{
    QString caption;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            caption += QChar(u'\r');
        caption += QStringView(lines[i]);
    }
    return caption;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : TForm(parent)
    , m_framePicture(std::make_shared<TdxSmartImage>(Resources::framePicture))
    , m_fontsFolderPicture(std::make_shared<TdxSmartImage>(Resources::fontsFolderPicture))
{
    // The frame is what the first paint waits for, and the dearest thing in it: decode it while the window is built.
    const QScreen* screen = QGuiApplication::screenAt(DesignedPlace);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        m_framePicture->prepare(screen->devicePixelRatio());
    setObjectName(QStringLiteral("Form1"));
    // A close button only, and no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringView(HelpWindow.caption).toString());
    setWindowIcon(QIcon(QPixmap::fromImage(readPng(Resources::windowIcon))));
    setFont(makeFont(HelpWindow.font));
    setLayoutDirection(Qt::LeftToRight);
    setLocale(QLocale(QLatin1String(HelpWindow.language)));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(HelpWindow.color));
    setPalette(pal);
    setFixedSize(PagerSize);
    move(DesignedPlace);
    OnShow = [this](QObject* sender) { FormShow(sender); };

    AdvOfficePager1 = new TAdvOfficePager(this, QStringLiteral("AdvOfficePager1"), QRect(QPoint(), PagerSize));
    for (const PageDesc& pageDesc : helpPages()) {
        auto* page = new TAdvOfficePage(AdvOfficePager1, QLatin1String(pageDesc.name),
            QStringView(pageDesc.caption).toString(), pageDesc.tab, pageDesc.surface);
        for (const ControlDesc& c : pageDesc.children) {
            const QString name = QLatin1String(c.name);
            if (c.kind == ControlDesc::Kind::Picture) {
                auto* image = new TImage(
                    page, name, c.box, c.picture == TPicture::Frame ? m_framePicture : m_fontsFolderPicture);
                image->setDecorative(c.heard.decorative);
            } else {
                new TLabel(page, name, c.box, c.font, c.mode, joinLines(c.lines));
            }
        }
        // A block may be heard within one that the table lists after it.
        for (const ControlDesc& c : pageDesc.children) {
            if (c.kind != ControlDesc::Kind::Text)
                continue;
            const auto find = [page](const char* name) {
                return page->findChild<TLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
            };
            const TLabel* host = c.heard.host ? find(c.heard.host) : nullptr;
            Q_ASSERT(host || !c.heard.host);
            find(c.name)->setHeard({QLatin1String(c.heard.language), QLatin1String(c.heard.latinLetters), host,
                host ? c.heard.hostLine : -1});
        }
        AdvOfficePager1->addPage(page);
    }
    // The text blocks of the other pages are shaped once the first frame is painted, so that they are ready when
    // their page is opened and none of that work delays the window's first appearance.
    AdvOfficePager1->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == AdvOfficePager1 && event->type() == QEvent::Paint) {
        AdvOfficePager1->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (const TLabel* label : findChildren<TLabel*>())
                    label->layOut();
            },
            Qt::QueuedConnection);
    }
    return TForm::eventFilter(watched, event);
}

void TForm1::FormShow(QObject*) { }
