// The floor of the start-up figure: a program that is started and ends at once, so that
// what the host spends on starting any process is not counted against VIQCFG.
int main() {
  return 0;
}
