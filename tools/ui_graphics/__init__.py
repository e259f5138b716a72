"""The drawing kit of the user interface's pictures and the pictures of each window (build time)."""
