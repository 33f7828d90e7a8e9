// Every picture of the game, as draw functions for the manifest. One look throughout: flat bright
// fills, a light sheen on top, soft outlines in a deeper shade of the fill, rounded shapes and the
// rounded face for all lettering.
#pragma once

#include <string>

#include "tools/assetgen/manifest.h"

namespace assetgen::art {

// The stick and its outline.
DrawFn stick(bool isShort);
DrawFn stickOutline();

// Obstacles.
DrawFn mine();
DrawFn gear();
DrawFn bumper();
DrawFn gateBase();
DrawFn gateBar();
DrawFn room();
DrawFn hazardBar();
DrawFn cross();
DrawFn orbMine();
DrawFn machineBlock();
DrawFn triStar();
DrawFn pulseDisc();
DrawFn spinPad();

// Effects and markers (numbered frames).
DrawFn explosion();
DrawFn spark();
DrawFn markerLight();
DrawFn markerRing();

// Course.
DrawFn courseBackground();
DrawFn borderLayer(const Rgba& colour, int layer);
DrawFn floorTile(bool bright);

// Controls and widgets.
DrawFn button(const std::string& label, const Rgba& colour, double textSize);
DrawFn caption(const std::string& text, const Rgba& fill, const Rgba& outline, double size);
DrawFn banner(const std::string& text, const Rgba& colour);
DrawFn badge(const std::string& text, const Rgba& colour);
DrawFn ribbon(const std::string& text, const Rgba& colour);
DrawFn logo(const std::string& text, const Rgba& top, const Rgba& bottom);
DrawFn insetBox(const Rgba& colour);
DrawFn arrow(bool right);
DrawFn closeButton();
DrawFn checkBox();
DrawFn checkMark();
DrawFn coinIcon();
DrawFn gauge(bool full);
enum class Icon { SpeakerOn, SpeakerOff, Share, Help };
DrawFn roundIcon(Icon icon, const Rgba& colour);
DrawFn joystickBack();
DrawFn joystickThumb();
DrawFn confetti();

// Heads-up display and pop-ups.
DrawFn timeFrame();
DrawFn pauseButton();
DrawFn itemBack();
DrawFn itemStick();
DrawFn itemHub();
DrawFn itemBarrier();
DrawFn itemButton(bool chosen);
DrawFn popupFrame();
DrawFn timeBonusBoard();
DrawFn scorePanel();
DrawFn movieFrame();

// Screens.
DrawFn titleSky();
DrawFn titleHills();
DrawFn titleEmblem();
DrawFn titleLogo();
DrawFn appIcon();  // the page's home-screen icon
DrawFn helpBackdrop();
DrawFn helpPage();
DrawFn selectBackdrop();
DrawFn stageButton();
DrawFn lockedStage();
DrawFn resultBackdrop();
DrawFn resultScoreBoard();

}  // namespace assetgen::art
