/*
 * main.cc: the program's entry and the order of start-up.
 */
int main(int, char **) { return 0; }
