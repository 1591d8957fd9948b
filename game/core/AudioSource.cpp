/*
 * Passes play, pause and stop to the platform's audio output by clip; the playing flag is updated
 * even when there is no output.
 */
#include "game/core/AudioSource.h"

#include "platform/services/Services.h"

namespace sr {

void AudioSource::Play() {
  playing_ = true;
  if (auto& out = plat::services().audio) out->play(clip, pitch, loop);
}

void AudioSource::Pause() {
  playing_ = false;
  if (auto& out = plat::services().audio) out->pause(clip);
}

void AudioSource::Stop() {
  playing_ = false;
  if (auto& out = plat::services().audio) out->stop(clip);
}

}  // namespace sr
