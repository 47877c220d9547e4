#pragma once
// The recipes behind the sound library, one function per sound. Each makes its clip from
// scratch (same samples on every call); the library calls each once and shares the result.
#include "platform/audio/audio_clip.h"

namespace dm::sounds {

// Interface sounds.
AudioClipPtr BtnClick();       // a soft, short tick
AudioClipPtr Transition();     // an airy whoosh that swells and drifts left to right
AudioClipPtr Achievement();    // a bright rising arpeggio of bell notes
AudioClipPtr Error();          // a low double buzz with a thud under each
AudioClipPtr TrailerAttach();  // a metallic hitch clunk and its latch
AudioClipPtr Alert();          // a two-tone high/low alert

// Music.
AudioClipPtr MenuMusic();  // a calm 24 s loop of pads, bass and an electric-piano arpeggio

// The cab.
AudioClipPtr EngineHum();          // 2 s loop: a diesel idling at 800 rpm (40 Hz firing)
AudioClipPtr EngineStart();        // starter cranking, the catch, a rev flare settling to idle
AudioClipPtr Horn();               // dual-tone truck horn
AudioClipPtr HornLow();            // a lower, longer horn
AudioClipPtr SeatBeltWarning();    // two soft chimes
AudioClipPtr SeatBeltFastened();   // the buckle's double click
AudioClipPtr HandBrake();          // lever clack and an air-brake hiss
AudioClipPtr HandBrakePressure();  // a longer, lower release of air
AudioClipPtr IndicatorTick();      // one relay tick
AudioClipPtr ReverseBeep();        // 1 s loop: half a second of beep, half of silence
AudioClipPtr HornAir();            // a three-trumpet air horn: a long, bright chord
AudioClipPtr FuelAlarm();          // the dash's low-fuel warning: three urgent square-ish beeps

// The truck meeting the world.
AudioClipPtr PropKnock();  // a wooden knock and a rail's crack: a fence, sign or stone knocked aside
AudioClipPtr Crash();      // a heavy thump, crumpling metal and falling glass: a tree or wall hit hard

}  // namespace dm::sounds
