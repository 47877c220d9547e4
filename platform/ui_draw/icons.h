#pragma once
// Named icons of the icon font (FontFace::Icons), usable wherever a text goes:
//   text->Face = FontFace::Icons; text->Content = Icons::Settings;
// A regular or bold text may also mix them in ("PLAY " + std::string(Icons::Play)): characters
// that a face lacks come from the icon font.
#include <string>
#include <string_view>

namespace dm::Icons {

// A UTF-8 string of one private-use character of the icon font.
struct Icon {
  char32_t Codepoint;
  char Bytes[4];
  constexpr explicit Icon(char32_t cp)
      : Codepoint(cp),
        Bytes{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F)), '\0'} {}
  constexpr std::string_view View() const { return {Bytes, 3}; }
  constexpr operator std::string_view() const { return View(); }
  operator std::string() const { return std::string(View()); }
};

// The cockpit
inline constexpr Icon Engine{0xF084};         // a key
inline constexpr Icon SeatBelt{0xF0C1};       // a buckled link
inline constexpr Icon Lights{0xF0EB};         // a bulb
inline constexpr Icon IndicatorLeft{0xF0D9};  // a caret pointing left
inline constexpr Icon IndicatorRight{0xF0DA};
inline constexpr Icon Horn{0xF0A1};           // a bullhorn
inline constexpr Icon Mirror{0xF24D};         // two panes
inline constexpr Icon Camera{0xF030};
inline constexpr Icon Fuel{0xF0B0};           // a funnel
inline constexpr Icon Speed{0xF0E4};          // a gauge
inline constexpr Icon SteeringWheel{0xF1CD};
inline constexpr Icon HandBrake{0xF28D};      // a stop sign in a circle
inline constexpr Icon Warning{0xF071};
inline constexpr Icon Truck{0xF0D1};
inline constexpr Icon Car{0xF1B9};
inline constexpr Icon Cargo{0xF1B2};          // a cube
inline constexpr Icon Road{0xF018};
inline constexpr Icon Flag{0xF11E};           // chequered
inline constexpr Icon MapMarker{0xF041};
inline constexpr Icon Map{0xF279};

// Menus
inline constexpr Icon Gold{0xF1C0};           // a stack of coins
inline constexpr Icon Money{0xF0D6};
inline constexpr Icon Settings{0xF013};       // a cog
inline constexpr Icon Play{0xF04B};
inline constexpr Icon Pause{0xF04C};
inline constexpr Icon Home{0xF015};
inline constexpr Icon Lock{0xF023};
inline constexpr Icon Unlock{0xF09C};
inline constexpr Icon Music{0xF001};
inline constexpr Icon Volume{0xF028};
inline constexpr Icon VolumeDown{0xF027};
inline constexpr Icon VolumeOff{0xF026};
inline constexpr Icon Gift{0xF06B};
inline constexpr Icon Video{0xF03D};
inline constexpr Icon Star{0xF005};
inline constexpr Icon StarEmpty{0xF006};
inline constexpr Icon Trophy{0xF091};
inline constexpr Icon ShoppingCart{0xF07A};
inline constexpr Icon Gamepad{0xF11B};
inline constexpr Icon Mobile{0xF10B};
inline constexpr Icon Display{0xF108};
inline constexpr Icon Privacy{0xF21B};
inline constexpr Icon Shield{0xF132};
inline constexpr Icon Wrench{0xF0AD};
inline constexpr Icon Clock{0xF017};
inline constexpr Icon Calendar{0xF073};
inline constexpr Icon ThumbsUp{0xF164};
inline constexpr Icon Heart{0xF004};
inline constexpr Icon Globe{0xF0AC};
inline constexpr Icon Exit{0xF08B};
inline constexpr Icon Power{0xF011};
inline constexpr Icon Menu{0xF0C9};            // three bars
inline constexpr Icon Eye{0xF06E};

// Sky and weather
inline constexpr Icon Sun{0xF185};
inline constexpr Icon Moon{0xF186};
inline constexpr Icon Cloud{0xF0C2};
inline constexpr Icon Rain{0xF043};            // a drop
inline constexpr Icon Snow{0xF2DC};
inline constexpr Icon Bolt{0xF0E7};
inline constexpr Icon Temperature{0xF2C9};     // a thermometer

// Generic
inline constexpr Icon Check{0xF00C};
inline constexpr Icon Close{0xF00D};
inline constexpr Icon Plus{0xF067};
inline constexpr Icon Minus{0xF068};
inline constexpr Icon ArrowLeft{0xF060};
inline constexpr Icon ArrowRight{0xF061};
inline constexpr Icon ArrowUp{0xF062};
inline constexpr Icon ArrowDown{0xF063};
inline constexpr Icon ChevronLeft{0xF053};
inline constexpr Icon ChevronRight{0xF054};
inline constexpr Icon Restart{0xF021};
inline constexpr Icon Share{0xF1E0};
inline constexpr Icon Mail{0xF0E0};
inline constexpr Icon Info{0xF05A};
inline constexpr Icon Question{0xF059};
inline constexpr Icon Expand{0xF065};
inline constexpr Icon Compress{0xF066};

}  // namespace dm::Icons
