#pragma once

// The dialogs that edit the camera view record by typed values (requests 5
// to 9 and 49). Each works through the editor's public operations: the
// change guard, the record of the camera in use, the multi-field editor, and
// the record applied to the camera and the scene. 1 after a change (the
// document marked modified), 0 when cancelled or refused.

class EditorCommands;

namespace zavo {

// "PRP", "VPN", "VRP", "VUP": one field with the point as "( x , y , z )".
// A VPN parallel to the VUP, or a VUP parallel to the VPN, is refused.
int EditPRP(EditorCommands& editor);
int EditVPN(EditorCommands& editor);
int EditVRP(EditorCommands& editor);
int EditVUP(EditorCommands& editor);
// "Window": Umin, Umax, Vmin and Vmax.
int EditWindow(EditorCommands& editor);
// "View general": the image size, the window height and the focal distance;
// an image below one pixel is refused. The Preview views are painted anew.
void EditViewGeneral(EditorCommands& editor);

}  // namespace zavo
