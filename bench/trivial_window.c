/* A trivial GTK window, maximised like the program's, that prints the monotonic time in
   milliseconds of its first drawn frame and ends: the reference of bench/window.sh. */
#include <gtk/gtk.h>
#include <stdio.h>

static gboolean on_draw(GtkWidget* w, cairo_t* cr, gpointer data) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  printf("frame %.3f\n", g_get_monotonic_time() / 1000.0);
  fflush(stdout);
  gtk_main_quit();
  return TRUE;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  g_signal_connect(area, "draw", G_CALLBACK(on_draw), NULL);
  gtk_window_maximize(GTK_WINDOW(window));
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
