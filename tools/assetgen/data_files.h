// Text data the game loads: the obstacle body definitions, the result screen's particle burst and
// the grey shader pair.
#pragma once

#include <string>

namespace assetgen {

std::string enemyBodyPlist();
std::string endingParticlePlist();
std::string grayVertexShader();
std::string grayFragmentShader();

}  // namespace assetgen
