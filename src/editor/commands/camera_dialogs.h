#pragma once

// The dialogs that edit the camera view record by typed values (requests 5
// to 9 and 49). Each works through the editor's public operations: the
// change guard, the record of the camera in use, the multi-field editor, and
// the record applied to the camera and the scene. 1 after a change (the
// document marked modified), 0 when cancelled or refused.

class CG_GraphicEditor;

namespace zavo {

// "PRP", "VPN", "VRP", "VUP": one field with the point as "( x , y , z )".
// A VPN parallel to the VUP, or a VUP parallel to the VPN, is refused.
int EditPRP(CG_GraphicEditor& editor);
int EditVPN(CG_GraphicEditor& editor);
int EditVRP(CG_GraphicEditor& editor);
int EditVUP(CG_GraphicEditor& editor);
// "Window": Umin, Umax, Vmin and Vmax.
int EditWindow(CG_GraphicEditor& editor);
// "View general": the image size, the window height and the focal distance;
// an image below one pixel is refused. The Preview views are painted anew.
void EditViewGeneral(CG_GraphicEditor& editor);

}  // namespace zavo
