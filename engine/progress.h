// The share of the current image done, for the front end's progress display.
#pragma once
namespace engine { double image_progress(); }
