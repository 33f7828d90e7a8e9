// The content scale factor: how many pixels an image has per point. Read by textures (image pixels
// to points) and by nodes that map world points onto texture pixels; set once at launch.
#pragma once

namespace engine {

float getContentScaleFactor();
// Ignored unless positive.
void setContentScaleFactor(float scale);

}  // namespace engine
