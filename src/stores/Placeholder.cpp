// Screens of this folder arrive with their own subsystem.
