// Loading the sound module off the path to the first window.
#include "lazysound.h"

#include "modules.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace {
using Create = SoundPlayer* (*)();
const QString kModule = QStringLiteral("mavrin_sound");
constexpr const char* kEntry = "mavrin_sound_create";
}  // namespace

LazySoundPlayer::LazySoundPlayer(QObject* parent) : QObject(parent) {}

LazySoundPlayer::~LazySoundPlayer() {
    if (m_loader.joinable()) m_loader.join();
    m_player.reset();
}

void LazySoundPlayer::prepare() {
    if (m_made || m_loader.joinable()) return;
    // Mapping the libraries and running their constructors is the slow part, and it needs no
    // event loop; the player itself is a QObject of this thread, so it is made back here.
    m_loader = std::thread([this] {
        modules::resolve(kModule, kEntry);
        QMetaObject::invokeMethod(this, [this] { make(); }, Qt::QueuedConnection);
    });
}

void LazySoundPlayer::prepareOnFirstInput() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

bool LazySoundPlayer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        QCoreApplication::instance()->removeEventFilter(this);
        prepare();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LazySoundPlayer::make() {
    if (m_made) return;
    if (m_loader.joinable()) m_loader.join();
    m_made = true;
    if (auto create = reinterpret_cast<Create>(modules::resolve(kModule, kEntry))) m_player.reset(create());
    if (m_player) m_player->prepare();
}

void LazySoundPlayer::play(const QString& nameOrAlias, unsigned flags) {
    if (!m_made) {
        // Without a sound there is nothing to stop, and nothing worth loading the module for.
        if (nameOrAlias.isEmpty()) return;
        make();
    }
    if (m_player) m_player->play(nameOrAlias, flags);
}
