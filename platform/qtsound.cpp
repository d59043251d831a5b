// The sound player on QSoundEffect: never blocks, skips what it cannot play.
#include "qtsound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int kTailMs = 400;
}

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {}

QtSoundPlayer::~QtSoundPlayer() { stop(); }

void QtSoundPlayer::prepare() { QMediaDevices::defaultAudioOutput(); }

bool QtSoundPlayer::audible() const { return m_effect && m_effect->isPlaying(); }

SoundPlayer* mavrin_sound_create() { return new QtSoundPlayer; }

bool QtSoundPlayer::busy() const {
    if (!m_effect || !m_requested) return false;
    const auto status = m_effect->status();
    if (status == QSoundEffect::Error) return false;
    // While the sample loads, isPlaying() is still false, yet the sound is on its way.
    return m_effect->isPlaying() || status == QSoundEffect::Loading || status == QSoundEffect::Null;
}

void QtSoundPlayer::stop() {
    if (!m_effect) return;
    QSoundEffect* old = m_effect;
    m_effect = nullptr;
    m_requested = false;
    old->disconnect(this);
    old->stop();
    old->deleteLater();
}

QString QtSoundPlayer::resolve(const QString& name, unsigned flags) const {
    const bool startAlias = name.compare(QLatin1String("SystemStart"), Qt::CaseInsensitive) == 0;
    if (flags & snd::ALIAS) {
        // Other system aliases have no sound here.
        if (!startAlias) return QString();
        return QFileInfo::exists(startSoundPath()) ? startSoundPath() : QString();
    }
    // Without a kind flag the name is tried as an alias first, then as a file.
    if (!(flags & snd::FILENAME) && startAlias && QFileInfo::exists(startSoundPath())) return startSoundPath();
    const QFileInfo info(name);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

void QtSoundPlayer::play(const QString& nameOrAlias, unsigned flags) {
    if (nameOrAlias.isEmpty()) {
        stop();
        return;
    }
    if ((flags & snd::NOSTOP) && busy()) return;
    stop();

    const QString path = resolve(nameOrAlias, flags);
    m_source = path;
    if (path.isEmpty()) return;
    // Without an output an effect would stay "playing" for ever and block every NOSTOP sound.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;

    auto* effect = new QSoundEffect(this);
    m_effect = effect;
    m_requested = true;
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
        if (effect->isPlaying() || m_effect != effect) return;
        if (effect->status() == QSoundEffect::Loading) return;
        // Finished: the channel is idle for the next NOSTOP request at once, but the effect is
        // freed a little later: the audio server still holds the sound's last ~150 ms, and
        // freeing the effect now would cut them off.
        m_requested = false;
        m_effect = nullptr;
        QTimer::singleShot(kTailMs, effect, &QObject::deleteLater);
    });
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
        if (effect->status() != QSoundEffect::Error || m_effect != effect) return;
        m_requested = false;
        m_effect = nullptr;
        effect->deleteLater();
    });
    effect->setSource(path.startsWith(QLatin1Char(':')) ? QUrl(QLatin1String("qrc") + path)
                                                          : QUrl::fromLocalFile(path));
    effect->play();
}
