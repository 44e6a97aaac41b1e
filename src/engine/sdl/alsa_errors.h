#pragma once

// ALSA writes its own error lines straight to stderr ("ALSA lib pcm.c:...: Unknown PCM
// default") when it finds no sound card; the audio device's one warning already says what they
// mean.

namespace engine {

// Sends ALSA's error lines nowhere, for the rest of the process; does nothing where ALSA is not
// installed. Found at run time, so the game does not link ALSA itself. Any thread, any number of
// times.
void SilenceAlsaErrors();

}  // namespace engine
